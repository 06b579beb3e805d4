#pragma once
// The skin's layout of a grid list and its cells, read from a property list
// of the skin ("form/TemplateView.plist" and its siblings): the cell
// rectangle, the cells' frame images, picture and text areas, the optional
// cell buttons, colours, the background image and the flags for dragging,
// deleting and sizing. A list's owner makes one per list and hands it to the
// list (shared with its cells and, in the category browser, its buttons).
//
// Rectangles and sizes stay texts in the platform's forms "{{x, y}, {w, h}}"
// and "{w, h}"; their users convert them. A null text, a null image and an
// invalid colour mean "not set". Main thread (images are loaded here).
#include "VRXTemplateViewExport.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>

class VRXTEMPLATEVIEW_API VRXViewListInfo {
public:
    // The defaults: templateNameFontSize 9, isShowPath 1, everything else
    // zero or not set.
    VRXViewListInfo();

    // Reads the descriptor file at `path`: false, and nothing changed, for an
    // empty path or one that names no existing file. Otherwise resourcePath
    // becomes the file's folder and every key is read in its fixed order; a
    // file that is no readable property list (or whose root is no dictionary)
    // reads as an empty one, every field taking its missing-key value, and
    // the answer is still true.
    bool initInfo(const QString &path);

    // "RRGGBB" (opaque) or "AARRGGBB"; an invalid colour for anything else.
    static QColor getColor(const QString &text);
    // The image named `name` in resourcePath; null when the name is empty,
    // leaves the folder, names no file there, or the file is no image.
    QImage getImage(const QString &name) const;

    // The rectangle and size texts as numbers; an empty rectangle or size
    // when the text is not set or not readable.
    static QRectF rectOf(const QString &text);
    static QSizeF sizeOf(const QString &text);
    // A font size of a cell's number or title, or of a category button's
    // title: 9 when `size` is 0 or less.
    static int fontSizeOr9(int size);

    // The fields, in the descriptor's order. The comments say who uses them.
    QString templateNameRect;        // category button title area
    QColor templateNameColor;        // category button title colour
    std::int32_t templateNameFontSize = 9;
    QString buttonViewFrame;         // category button rectangle
    QImage buttonViewImage;          // category button: normal
    QImage buttonViewMoveImage;      // pointer over it
    QImage buttonViewHightImage;     // expanded
    QImage buttonViewImage2, buttonViewMoveImage2, buttonViewHightImage2;  // stored only
    QImage buttonViewImage3, buttonViewMoveImage3, buttonViewHightImage3;  // stored only
    QString imageItemViewFrame;      // a cell's picture area
    QString buttonFrame;             // a cell's action button
    QString buttonToolTip;
    QImage buttonImage, buttonMoveImage, buttonHightImage;
    QString nextButtonFrame;         // move down
    QImage nextButtonImage, nextButtonMoveImage, nextButtonHightImage;
    QString preButtonFrame;          // move up
    QImage preButtonImage, preButtonMoveImage, preButtonHightImage;
    QString deleteButtonFrame;
    QImage deleteButtonImage, deleteButtonMoveImage, deleteButtonHightImage;
    QColor templateBackColor;        // the background owners give lists
    QColor videoScrollViewBackColor; // stored only
    QString resourcePath;            // folder the image names are relative to
    std::int32_t isShowPath = 1;     // selection and hover fills drawn
    std::int32_t itemViewRadius = 0; // corner radius of those fills
    std::int32_t pathLineWidth = 0;
    QString fameImageRect;           // the cell rectangle: origin = gaps, size = cell size
    QImage frameImage, frameMoveImage, frameHightImage;  // cell frame: normal, hover, selected
    QImage bgImage;                  // the list's tiled background
    QString viewNumFrame;
    std::int32_t viewNumFontSize = 0;
    QColor viewNumColor;
    QString viewTitleFrame;
    std::int32_t viewTitleFontSize = 0;
    QColor viewTitleColor;
    QString dragSize;                // size of the drag picture
    std::int32_t isCanDrag = 0;      // above 0: cells drag out, drops are taken
    std::int32_t notDelete = 0;      // 0 deletes; 1 keeps a cell let go outside the window
    std::int32_t isViewDataHeigth = 0;  // not 0: the list is exactly as high as its rows
};
