#pragma once
// The cell of a skinned text field: its background image, stretched between
// fixed left and right ends ("rounds", in pixels of the image), and the
// colour of the field's text. The skin's values are used only once
// setIsUseInstanceValue(true) says so; until then the field keeps its plain
// look. Owned by its VRXTextField; main thread only.
#include <QColor>
#include <QImage>

class QPainter;
class QRectF;

class VRXTextFielcCell {
public:
    void setBackgroundLeftRound(int round) { leftRound_ = round; }
    void setBackgroundRightRound(int round) { rightRound_ = round; }
    void setTitleColor(const QColor &color) { titleColor_ = color; }
    void setBackgroundImage(const QImage &image) { backgroundImage_ = image; }
    void setIsUseInstanceValue(bool use) { useInstanceValue_ = use; }

    int backgroundLeftRound() const { return leftRound_; }
    int backgroundRightRound() const { return rightRound_; }
    QColor titleColor() const { return titleColor_; }
    QImage backgroundImage() const { return backgroundImage_; }
    bool isUseInstanceValue() const { return useInstanceValue_; }

    // Whether the skin's background image is drawn.
    bool drawsSkinBackground() const { return useInstanceValue_ && !backgroundImage_.isNull(); }
    // Draws the background: the skin's image, or false when the caller
    // should draw the plain one.
    bool drawBackground(QPainter &painter, const QRectF &rect) const;

private:
    int leftRound_ = 0;
    int rightRound_ = 0;
    QColor titleColor_;
    QImage backgroundImage_;
    bool useInstanceValue_ = false;
};
