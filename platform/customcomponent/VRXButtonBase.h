#pragma once
// What the skinned buttons share: a QAbstractButton (its click is the one
// action path: mouse, Space and the accessibility "Press" all end in
// clicked()) that tracks the pointer for its hover state, keeps the four
// skin images of a state button (normal, hover ("move"), pressed
// ("highlight") and on/selected ("alternate")), an attributed title, the
// bordered flag and the image position. Subclasses paint. Main thread only.
#include "VRXAccessible.h"
#include "VRXComponent.h"
#include "VRXText.h"

#include <QAbstractButton>
#include <QImage>

class VRXButtonBase : public QAbstractButton, public VRXComponent, public VRXAccessibleSource {
    Q_OBJECT
public:
    // The state a button shows.
    enum class State { Normal, Hover, Pressed, Selected, Disabled };
    // Image positions of the platform the skins were made for.
    enum ImagePosition { NoImage = 0, ImageOnly = 1, ImageOverlaps = 6 };

    explicit VRXButtonBase(QWidget *parent = nullptr);

    void setNormalImage(const QImage &image);
    void setMoveImage(const QImage &image);
    void setHighlightImage(const QImage &image);
    void setAlternateImage(const QImage &image);
    QImage getNormalImage() const { return normalImage_; }
    QImage getMoveImage() const { return moveImage_; }
    QImage getHighlightImage() const { return highlightImage_; }
    QImage getAlternateImage() const { return alternateImage_; }

    // The button's own image, for the kinds that take one (takesImage());
    // ignored by the others.
    void setImage(const QImage &image) override;
    QImage image() const { return image_; }

    void setBordered(bool bordered);
    bool isBordered() const { return bordered_; }
    void setImagePosition(int position);
    int imagePosition() const { return imagePosition_; }

    // The title with its attributes; also the button's text.
    void setAttributedTitle(const VRXAttributedString &title);
    VRXAttributedString attributedTitle() const;
    void setTitle(const QString &title);

    // The image the button shows now: the state's image, falling back to
    // the normal image, then to the button's own image (setImage of the
    // kinds that take one); null when it has none (a plain face is drawn).
    QImage currentImage() const;

    bool isHovered() const { return hovered_; }
    // Selected: checked, or marked selected by the subclass.
    virtual bool isSelectedState() const { return isChecked(); }
    State visualState() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::PushButton; }
    void addAccessibleState(QAccessible::State &state) const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString &name) override;

protected:
    bool event(QEvent *event) override;
    // Paints the state's image (or the plain face) and the title over it
    // unless the image position is image-only.
    void paintEvent(QPaintEvent *event) override;
    QString visibleText() const override { return text(); }
    // The font and colour of the title.
    QFont titleFont() const;
    QColor titleColor() const;
    // Draws the title with its attributes into `rect`; `horizontal`, when
    // given, replaces the attributes' horizontal alignment.
    void drawTitle(QPainter &painter, const QRectF &rect, Qt::Alignment horizontal = {}) const;
    // The face of a button without images.
    void drawPlainFace(QPainter &painter) const;
    // Where the title sits while no attributed title says otherwise.
    void setTitleAlignment(Qt::Alignment alignment);

    QImage normalImage_, moveImage_, highlightImage_, alternateImage_;
    QImage image_;  // the button's own image, for the kinds that take one

private:
    void setHovered(bool hovered);

    bool bordered_ = true;
    int imagePosition_ = ImageOverlaps;
    bool hovered_ = false;
    VRXTextAttributes titleAttributes_;
};
