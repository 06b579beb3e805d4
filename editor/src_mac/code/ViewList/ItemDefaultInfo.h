#pragma once
// The layout descriptor of a media list ("VideoListInfo", "AudioListInfo",
// "ImageListInfo" in the skin style's "form" folder): the cell rectangle
// and every rectangle, image, colour and size its cells and the list use.
// Read once when the editor builds its lists, then shared by the list and
// all its cells. Absent keys keep their defaults; image keys name files of
// the descriptor's folder and give no image when the file is missing.
// Main thread.
#include <QColor>
#include <QImage>
#include <QString>

// The four keys of one of a cell's buttons ("<name>Frame", "<name>Image",
// "<name>MoveImage", "<name>HightImage").
struct ItemButtonSkin {
    QString frame;     // rectangle text in the cell
    QImage image;      // normal
    QImage moveImage;  // hover (used by the add button only)
    QImage hightImage; // pressed / highlighted
};

class ItemDefaultInfo {
public:
    ItemDefaultInfo() = default;

    // The folder that holds the property list and its images.
    void setResourcePath(const QString &path) { resourcePath = path; }
    // Reads "<resourcePath>/<baseName>.plist", every key with its rule. False,
    // with nothing changed, when no such file exists or it holds no
    // dictionary.
    bool initInfo(const QString &baseName);
    // The image "<resourcePath>/<name>", or a null image when no file exists there.
    QImage getImage(const QString &name) const;
    // RRGGBB or AARRGGBB; an invalid colour for any other text.
    static QColor getColor(const QString &text);

    QString resourcePath;

    QString itemViewFrame;  // the list's cell: origin = gaps, size = cell size
    QImage itemViewImage;   // kept; not drawn
    QImage itemViewMoveImage;   // hover overlay of a cell
    QImage itemViewHightImage;  // selected look of a cell

    ItemButtonSkin button1, button2, button3;  // custom buttons
    ItemButtonSkin nextButton;                 // "Move down"
    ItemButtonSkin preButton;                  // "Move up"
    ItemButtonSkin deleteButton;               // "Delete file"
    ItemButtonSkin addButton;                  // the "Add Files" cell's button

    QString textFieldFrame1, textFieldFrame2, textFieldFrame3, textFieldFrame4;
    QColor textColor;  // field 1; the others are kept only
    QColor textColor2, textColor3, textColor4;
    QColor bgColor;    // the list's background colour
    QImage bgImage;    // the list's background image
    int textFontSize = 0;  // all four fields and the add label
    int textFontSize2 = 0, textFontSize3 = 0, textFontSize4 = 0;
    int isExpandWidth = 0;   // the list grows in width
    int itemViewRadius = 0;  // kept; not used
    int pathLineWidth = 0;   // kept; below 1 reads as 2
    int isShowPath = 1;      // kept; not used
    QString fameImageRect;   // where a cell draws its thumbnail
    QImage frameImage, frameMoveImage, frameHightImage;  // kept; not used
    QString subButtonFrame;                              // kept; not used
    QImage subButtonImage, subButtonMoveImage, subButtonHightImage;
    QString checkBoxFrame;
    QImage checkBoxImage, checkedBoxImage;
    QString dragSize;  // size text of the drag picture
};
