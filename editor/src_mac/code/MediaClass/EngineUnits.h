#pragma once
// How the editor's values become the edit engine's arguments: timeline
// seconds (32-bit floats) as 64-bit microseconds, the overlay rectangle of a
// clip between the preview view's points and the engine's preview units, and
// a caption colour as one packed integer. Pure functions; any thread.
#include <QColor>
#include <QRect>
#include <QSize>

#include <cstdint>

namespace EngineUnits {

// The engine's preview frame, the unit of an overlay's show rectangle.
inline constexpr int kPreviewWidth = 406;
inline constexpr int kPreviewHeight = 258;

// A timeline time as the engine takes it: seconds × 1 000 000 taken as a
// 32-bit float, truncated toward zero (so 0.13 s gives 129 999 µs).
int64_t startMicros(float seconds);
// The end of a span: the start (as startMicros gives it) converted to a
// 32-bit float plus length × 1 000 000, sum and product as 32-bit floats,
// truncated. Above 2^24 µs a float holds only even numbers, and so on.
int64_t endMicros(float startSeconds, float lengthSeconds);
// A time taken in double precision (the whole-timeline start, split lengths).
int64_t doubleMicros(double seconds);

// The default overlay rectangle in view points: the largest one of the
// source's shape that fits in half the view, centred in it. A source of no
// width or no height gets half the view. Products are taken in 64 bits.
QRect defaultOverlayRect(QSize view, QSize source);

// An overlay rectangle between the preview view (points) and the engine's
// 406 × 258 preview units: each edge is scaled and rounded to the nearest
// unit, so a rectangle keeps its edges where the two sizes are equal. A view
// of no width or height leaves the rectangle as it is.
QRect viewToEngine(const QRect &rect, QSize view);
QRect engineToView(const QRect &rect, QSize view);

// A colour packed as 0xAARRGGBB: each component of its RGB form × 255,
// truncated, low eight bits.
uint32_t packColor(const QColor &color);

}  // namespace EngineUnits
