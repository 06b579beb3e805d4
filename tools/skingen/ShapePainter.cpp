// Painting a shape's layers in one state, and an image's states into the
// area skinning cuts them from.
#include "SkinGenerator.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <algorithm>

namespace skingen {

namespace {

// Pen width in pixels for glyph layers that give no "weight".
constexpr double kDefaultGlyphWeight = 1.5;

// A layer's attribute in a state: "name.state" when given, else "name".
QString attribute(const Layer &layer, const QString &name, const QString &state)
{
    // An entry for the state wins even when its value is empty. An empty "stroke.hover", for
    // example, removes in the hover state the outline that "stroke" gives to the others.
    const auto forState = layer.attributes.constFind(name + QLatin1Char('.') + state);
    return forState != layer.attributes.cend() ? *forState : layer.attributes.value(name);
}

double number(const Layer &layer, const QString &name, const QString &state, double absent)
{
    // Text that does not parse as a number counts the same as a missing attribute: both give
    // `absent`.
    const QString text = attribute(layer, name, state);
    return text.isEmpty() ? absent : skintext::parseNumber(text).value_or(absent);
}

// The image's rectangle less the layer's inset ("a" or "l, t, r, b").
QRectF insetRect(const Layer &layer, const QString &state, const QSize &size)
{
    QRectF rect(QPointF(0, 0), QSizeF(size));
    // A missing attribute splits into one empty part and insets nothing. A list of two or three
    // numbers matches neither case below, so the four sides stay 0.
    const QStringList parts = attribute(layer, QStringLiteral("inset"), state).split(QLatin1Char(','));
    double l = 0, t = 0, r = 0, b = 0;
    if (parts.size() == 1) {
        l = t = r = b = skintext::parseNumber(parts[0]).value_or(0);
    } else if (parts.size() == 4) {
        l = skintext::parseNumber(parts[0]).value_or(0);
        t = skintext::parseNumber(parts[1]).value_or(0);
        r = skintext::parseNumber(parts[2]).value_or(0);
        b = skintext::parseNumber(parts[3]).value_or(0);
    }
    // The right and bottom edges move inwards by negative amounts. For a 40 x 20 image, "2, 3, 4,
    // 5" leaves 34 x 12 at (2, 3). A large inset can make the size negative, which paintFigure and
    // paintGlyph check for.
    return rect.adjusted(l, t, -r, -b);
}

// A rectangle layer's area: the inset rectangle, narrowed to "width" and
// "height" when given, kept at the side "anchor" names (top and left by default).
QRectF layerRect(const Layer &layer, const QString &state, const QSize &size)
{
    QRectF rect = insetRect(layer, state, size);
    const QString anchor = attribute(layer, QStringLiteral("anchor"), state);
    // -1 stands for "not given", since 0 is a size a layer may ask for; it leaves an empty
    // rectangle that paintFigure does not draw.
    const double width = number(layer, QStringLiteral("width"), state, -1);
    const double height = number(layer, QStringLiteral("height"), state, -1);
    if (width >= 0) {
        // Moving the left edge keeps the right one in place. In an image 100 wide with an inset of
        // 2, a width of 10 anchored right covers 88 to 98, and otherwise 2 to 12.
        if (anchor == QStringLiteral("right"))
            rect.setLeft(rect.right() - width);
        else
            rect.setWidth(width);
    }
    if (height >= 0) {
        if (anchor == QStringLiteral("bottom"))
            rect.setTop(rect.bottom() - height);
        else
            rect.setHeight(height);
    }
    return rect;
}

// A rectangle with the named corners rounded.
QPainterPath roundedPath(const QRectF &r, double radius, const QString &corners)
{
    // Half the shorter side is the largest radius at which opposite arcs do not overlap: a 40 x 10
    // rectangle with radius 8 gets 5. The rectangle must not have a negative size, as std::clamp
    // needs its upper limit to be no less than 0; paintFigure returns early for such areas.
    radius = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
    const bool all = corners.isEmpty() || corners == QStringLiteral("all");
    const bool tl = all || corners == QStringLiteral("top") || corners == QStringLiteral("left");
    const bool tr = all || corners == QStringLiteral("top") || corners == QStringLiteral("right");
    const bool br = all || corners == QStringLiteral("bottom") || corners == QStringLiteral("right");
    const bool bl = all || corners == QStringLiteral("bottom") || corners == QStringLiteral("left");
    // arcTo() takes the rectangle around the full circle, so its sides are twice the radius.
    const double d = radius * 2;
    QPainterPath path;
    // The outline runs clockwise from the top left. Qt counts angles anticlockwise from three
    // o'clock, hence the sweeps of -90. Each line stops where the next arc starts; at a square
    // corner it runs to the corner itself and the arc is skipped.
    path.moveTo(r.left() + (tl ? radius : 0), r.top());
    path.lineTo(r.right() - (tr ? radius : 0), r.top());
    if (tr && radius > 0)
        path.arcTo(r.right() - d, r.top(), d, d, 90, -90);
    path.lineTo(r.right(), r.bottom() - (br ? radius : 0));
    if (br && radius > 0)
        path.arcTo(r.right() - d, r.bottom() - d, d, d, 0, -90);
    path.lineTo(r.left() + (bl ? radius : 0), r.bottom());
    if (bl && radius > 0)
        path.arcTo(r.left(), r.bottom() - d, d, d, 270, -90);
    path.lineTo(r.left(), r.top() + (tl ? radius : 0));
    if (tl && radius > 0)
        path.arcTo(r.left(), r.top(), d, d, 180, -90);
    path.closeSubpath();
    return path;
}

// One colour, or two for a gradient from the top of `rect` to its bottom.
QBrush fillBrush(const Description &d, const QString &text, const QRectF &rect)
{
    // White space separates the colours, so a colour cannot contain any. Colours after the second
    // are ignored.
    const QStringList colours = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (colours.isEmpty())
        return Qt::NoBrush;
    // A colour the description cannot resolve becomes transparent, here and in the gradient, so
    // the rest of the shape is still painted.
    if (colours.size() == 1)
        return d.colour(colours[0]).value_or(Qt::transparent);
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, d.colour(colours[0]).value_or(Qt::transparent));
    gradient.setColorAt(1, d.colour(colours[1]).value_or(Qt::transparent));
    return gradient;
}

// Fills and strokes a rectangle or an ellipse; the stroke lies inside the area.
void paintFigure(QPainter &p, const Description &d, const Layer &layer, const QString &state, const QSize &size)
{
    const QString stroke = attribute(layer, QStringLiteral("stroke"), state);
    // Without a stroke colour the width is 0, whatever "strokeWidth" says, and the fill reaches
    // the edge of the area.
    const double strokeWidth = stroke.isEmpty() ? 0 : number(layer, QStringLiteral("strokeWidth"), state, 1);
    const bool rect = layer.type == Layer::Type::Rect;
    const QRectF area = rect ? layerRect(layer, state, size) : insetRect(layer, state, size);
    // A pen is centred on its path, so the path moves in by half the stroke. In a 20 x 20 area a
    // stroke of 2 follows a path from 1 to 19, and its outer edge meets 0 and 20.
    const QRectF inner = area.adjusted(strokeWidth / 2, strokeWidth / 2, -strokeWidth / 2, -strokeWidth / 2);
    if (inner.width() <= 0 || inner.height() <= 0)
        return;
    QPainterPath path;
    if (rect) {
        // The given radius is meant for the outer edge of the stroke. Radius 6 with a stroke of 2
        // gives the path 5, and the half of the stroke outside it brings the edge back to 6.
        const double radius = std::max(0.0, number(layer, QStringLiteral("radius"), state, 0) - strokeWidth / 2);
        path = roundedPath(inner, radius, attribute(layer, QStringLiteral("corners"), state));
    } else {
        path.addEllipse(inner);
    }
    // NoPen is needed for width 0, because Qt draws a pen of width 0 as a line one pixel wide.
    p.setPen(strokeWidth > 0 ? QPen(d.colour(stroke).value_or(Qt::transparent), strokeWidth) : QPen(Qt::NoPen));
    // The gradient spans the whole area and not the narrower path, so the stroke's width does not
    // shift the colours.
    p.setBrush(fillBrush(d, attribute(layer, QStringLiteral("fill"), state), area));
    p.drawPath(path);
}

void paintText(QPainter &p, const Description &d, const Layer &layer, const QString &state, const ImageSpec &image)
{
    QString text = attribute(layer, QStringLiteral("value"), state);
    // A layer's own text comes first; the image's text fills in, which lets images with different
    // labels share one shape.
    if (text.isEmpty())
        text = image.text;
    if (text.isEmpty())
        return;
    p.setFont(d.font(attribute(layer, QStringLiteral("font"), state)).value_or(QFont()));
    p.setPen(d.colour(attribute(layer, QStringLiteral("colour"), state)).value_or(Qt::white));
    const QString align = attribute(layer, QStringLiteral("align"), state);
    // An alignment other than "left" or "right", or none, centres the text.
    const Qt::Alignment horizontal = align == QStringLiteral("left")    ? Qt::AlignLeft
                                     : align == QStringLiteral("right") ? Qt::AlignRight
                                                                        : Qt::AlignHCenter;
    p.drawText(insetRect(layer, state, image.size), int(horizontal | Qt::AlignVCenter), text);
}

// A small line drawing in the square centred in the layer's area, in
// fractions of that square.
void paintGlyph(QPainter &p, const Description &d, const Layer &layer, const QString &state, const QSize &size)
{
    const QRectF area = insetRect(layer, state, size);
    const double side = std::min(area.width(), area.height());
    if (side <= 0)
        return;
    // For an area of 30 x 20 at the origin the side is 20 and the square starts at x = 5, so a
    // glyph keeps its proportions in a wide or tall image.
    const QRectF square(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    // Turns fractions into image coordinates. In that square, (0.25, 0.62) becomes (10, 12.4). y
    // grows downwards, which is why the tip of "up" has the smaller y.
    auto at = [&square](double x, double y) {
        return QPointF(square.left() + x * square.width(), square.top() + y * square.height());
    };
    // The weight is in pixels and does not grow with the square, so lines keep their thickness in
    // images of different sizes.
    QPen pen(d.colour(attribute(layer, QStringLiteral("colour"), state)).value_or(Qt::white),
             number(layer, QStringLiteral("weight"), state, kDefaultGlyphWeight), Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // A name that matches no branch below draws nothing.
    const QString glyph = attribute(layer, QStringLiteral("glyph"), state);
    if (glyph == QStringLiteral("up"))
        p.drawPolyline(QPolygonF{at(0.25, 0.62), at(0.5, 0.38), at(0.75, 0.62)});
    else if (glyph == QStringLiteral("down"))
        p.drawPolyline(QPolygonF{at(0.25, 0.38), at(0.5, 0.62), at(0.75, 0.38)});
    else if (glyph == QStringLiteral("left"))
        p.drawPolyline(QPolygonF{at(0.62, 0.25), at(0.38, 0.5), at(0.62, 0.75)});
    else if (glyph == QStringLiteral("right"))
        p.drawPolyline(QPolygonF{at(0.38, 0.25), at(0.62, 0.5), at(0.38, 0.75)});
    else if (glyph == QStringLiteral("check"))
        p.drawPolyline(QPolygonF{at(0.25, 0.52), at(0.43, 0.7), at(0.76, 0.32)});
    else if (glyph == QStringLiteral("close")) {
        p.drawLine(at(0.3, 0.3), at(0.7, 0.7));
        p.drawLine(at(0.7, 0.3), at(0.3, 0.7));
    } else if (glyph == QStringLiteral("resizeDiagonal") || glyph == QStringLiteral("resizeAntiDiagonal")) {
        // A double arrow from corner to corner; the anti-diagonal one mirrored.
        const bool anti = glyph == QStringLiteral("resizeAntiDiagonal");
        // Mirroring changes x alone: (0.15, 0.15) becomes (0.85, 0.15), which turns the arrow to
        // the other diagonal.
        auto corner = [&at, anti](double x, double y) { return anti ? at(1.0 - x, y) : at(x, y); };
        p.drawLine(corner(0.15, 0.15), corner(0.85, 0.85));
        p.drawPolyline(QPolygonF{corner(0.15, 0.5), corner(0.15, 0.15), corner(0.5, 0.15)});
        p.drawPolyline(QPolygonF{corner(0.5, 0.85), corner(0.85, 0.85), corner(0.85, 0.5)});
    } else if (glyph == QStringLiteral("minus") || glyph == QStringLiteral("plus")) {
        // Both signs share the horizontal line, and "plus" adds the vertical one.
        p.drawLine(at(0.28, 0.5), at(0.72, 0.5));
        if (glyph == QStringLiteral("plus"))
            p.drawLine(at(0.5, 0.28), at(0.5, 0.72));
    }
}

}  // namespace

// Layers are painted in the order of the shape's list, so a later one covers those before it. An
// image whose shape is not in the description comes back transparent, at its full size.
QImage paintState(const Description &d, const ImageSpec &image, const QString &state)
{
    QImage picture(image.size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before layers are blended onto
    // it.
    picture.fill(Qt::transparent);
    const auto shape = d.shapes.constFind(image.shape);
    if (shape == d.shapes.cend())
        return picture;
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const Layer &layer : shape->layers) {
        switch (layer.type) {
        case Layer::Type::Rect:
        case Layer::Type::Ellipse:
            paintFigure(p, d, layer, state, image.size);
            break;
        case Layer::Type::Text:
            paintText(p, d, layer, state, image);
            break;
        case Layer::Type::Glyph:
            paintGlyph(p, d, layer, state, image.size);
            break;
        }
    }
    return picture;
}

// The order of image.states fixes the place of each state, and image.area() must be large enough
// for the layout below, since anything drawn outside it is lost.
QImage paintArea(const Description &d, const ImageSpec &image)
{
    QImage area(image.area(), QImage::Format_ARGB32_Premultiplied);
    area.fill(Qt::transparent);
    QPainter p(&area);
    // Source mode copies pixels together with their alpha instead of blending them with what is
    // already there.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const int w = image.size.width(), h = image.size.height();
    // With imgLevel 1 the states stand side by side, otherwise one below the other: for an image
    // of 30 x 10, state 2 starts at x = 60 or at y = 20.
    for (int i = 0; i < int(image.states.size()); ++i) {
        const QImage state = paintState(d, image, image.states[i]);
        // With a width of 100 and a button of 20, state 0 fills 0 to 100, state 1 goes to 100 and
        // state 2 to 120, both cut from x = 80 of their own picture. This applies to imgLevel 1
        // alone; stacked combo images keep whole states.
        if (image.combo && image.imgLevel == 1 && i > 0)
            // Only the button of the hover and pressed states, after the whole normal state.
            p.drawImage(QPoint(w + (i - 1) * image.button, 0), state, QRect(w - image.button, 0, image.button, h));
        else if (image.imgLevel == 1)
            p.drawImage(QPoint(i * w, 0), state);
        else
            p.drawImage(QPoint(0, i * h), state);
    }
    return area;
}

}  // namespace skingen
