#pragma once
// The controls' own look where the skin gives no image: a calm dark palette
// and the few painting helpers the controls share (skin images placed in a
// rectangle, three-slice stretching with fixed end caps, the plain face of a
// control in each state). Internal to the controls; main thread only.
#include <QColor>
#include <QImage>
#include <QRectF>

class QPainter;
class QWidget;

namespace vrxlook {

enum class Face { Normal, Hover, Pressed, Selected, Disabled };

QColor windowBackground();
QColor face(Face state);
QColor border();
QColor accent();
QColor text();
QColor textDisabled();
QColor fieldBackground();
QColor selection();
QColor track();

// Radius of the plain faces.
constexpr qreal kRadius = 4.0;
// Opacity of a disabled control's skin images: they fade into the panel
// behind them, field, border and arrow alike.
constexpr qreal kDisabledOpacity = 0.5;

// A rounded face with a hairline border, for a control without images.
void drawFace(QPainter &painter, const QRectF &rect, Face state, qreal radius = kRadius);
// The image at its own size centred in `bounds`, scaled down (keeping its
// shape) when it does not fit. Nothing for a null image.
void drawImageCentred(QPainter &painter, const QImage &image, const QRectF &bounds);
// The image stretched over `bounds`. Nothing for a null image.
void drawImageStretched(QPainter &painter, const QImage &image, const QRectF &bounds);
// The image stretched over `bounds` with its first `startCap` and last
// `endCap` pixels (along the orientation) kept unstretched; caps wider than
// the image or the bounds shrink to fit. Nothing for a null image.
void drawThreeSlice(QPainter &painter, const QImage &image, const QRectF &bounds, int startCap, int endCap,
                    Qt::Orientation orientation = Qt::Horizontal);
// A small arrow pointing along `direction` (Qt::UpArrow ...), centred.
void drawArrow(QPainter &painter, const QRectF &bounds, Qt::ArrowType direction, const QColor &color);

// The text colour for a widget's state.
QColor textFor(const QWidget *widget);

}  // namespace vrxlook
