#pragma once
// The storyboard's layout descriptor ("form/TransitionListInfo.plist" of the
// skin style): the grid (gaps and cell size), the background, and the two
// slots' rectangles inside a cell. Created once by the editor and kept for
// its life; shared by the storyboard and its cells. Main thread.
#include <QColor>
#include <QImage>
#include <QString>

class TransitionViewInfo {
public:
    TransitionViewInfo() = default;

    // Reads the property list at `path`; its folder becomes resourcePath.
    // False, with the descriptor untouched, for an empty path, a path at
    // which no file exists, or a file that holds no dictionary.
    bool initInfo(const QString &path);
    // The image "<resourcePath>/<name>"; null for an empty name or no file there.
    QImage getImage(const QString &name) const;
    // RRGGBB or AARRGGBB; an invalid colour for any other text.
    static QColor getColor(const QString &text);

    QString resourcePath;

    QString itemViewFrame;  // key "imageTransitionItemViewFrame"; kept
    int itemViewRadius = 0; // kept
    int pathLineWidth = 0;  // kept; below 1 reads as 2
    int isShowPath = 1;     // kept
    // The grid: origin = horizontal and vertical gap, size = cell size.
    QString fameImageRect;
    QImage frameImage, frameMoveImage, frameHightImage;  // kept
    QImage bgImage;  // the storyboard's background
    QString viewNumFrame;
    int viewNumFontSize = 0;  // 8 or less reads as 9
    QColor viewNumColor;
    QString viewTitleFrame;
    int viewTitleFontSize = 0;  // 8 or less reads as 9
    QColor viewTitleColor;
    int isCanDrag = 0;         // kept
    int isViewDataHeigth = 0;  // non-zero: the storyboard is exactly as tall as its rows
    // The slots' frames in a cell, with the origin at the cell's bottom left
    // and y growing upwards.
    QString videoViewRect;
    QString transitionViewRect;
};
