#pragma once
// One column header of a skinned table: its title over a background image,
// with a separator image at its right edge, in its own font and colour.
// Without images it draws a plain dark header. A value; main thread only
// for painting.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <optional>

class QPainter;
class QRect;

class VRXTableHeaderCell {
public:
    VRXTableHeaderCell() = default;
    VRXTableHeaderCell(const QString &title, const QImage &backgroundImage, const QImage &separatorImage);
    static VRXTableHeaderCell initWithTitle(const QString &title, const QImage &backgroundImage,
                                            const QImage &separatorImage)
    {
        return {title, backgroundImage, separatorImage};
    }

    void setTextFont(const QFont &font) { font_ = font; }
    void setTextColor(const QColor &color) { color_ = color; }

    const QString &title() const { return title_; }
    const QImage &backgroundImage() const { return background_; }
    const QImage &separatorImage() const { return separator_; }
    std::optional<QFont> textFont() const { return font_; }
    QColor textColor() const { return color_; }

    // Draws the cell into `rect`, its title in `fallbackFont` unless it has
    // a font of its own.
    void paint(QPainter &painter, const QRect &rect, const QFont &fallbackFont) const;

private:
    QString title_;
    QImage background_, separator_;
    std::optional<QFont> font_;
    QColor color_;
};
