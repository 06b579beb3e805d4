/*
 * Converts times, rectangles and colours into the engine's number formats, with the rounding
 * chosen per kind. Times and colour components are truncated through one range-checked helper,
 * while rectangle edges are rounded to the nearest unit. Both rectangle directions share one
 * scaling routine and differ only in which size is the source.
 */
#include "EngineUnits.h"

#include <cmath>
#include <limits>

namespace EngineUnits {

namespace {

// Truncation toward zero of a value that may not fit: what no 64-bit
// integer holds (or NaN) reads as 0.
int64_t truncated(double value)
{
    // The limit lies just under 2^63, about 9.22e18, beyond which the cast would be undefined.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
        return 0;
    return static_cast<int64_t>(value);
}

int scaled(int value, int from, int to)
{
    return static_cast<int>(std::lround(static_cast<double>(value) * to / from));
}

QRect scaledRect(const QRect &rect, QSize from, QSize to)
{
    if (from.width() <= 0 || from.height() <= 0 || from == to)
        return rect;
    const int left = scaled(rect.x(), from.width(), to.width());
    const int top = scaled(rect.y(), from.height(), to.height());
    // The right edge is x plus width, not QRect::right(), which is one less. Scaling edges instead
    // of the width keeps rectangles that touch still touching after rounding.
    const int right = scaled(rect.x() + rect.width(), from.width(), to.width());
    const int bottom = scaled(rect.y() + rect.height(), from.height(), to.height());
    return QRect(left, top, right - left, bottom - top);
}

const QSize kPreview(kPreviewWidth, kPreviewHeight);

}  // namespace

int64_t startMicros(float seconds)
{
    const float product = seconds * 1000000.0f;
    return truncated(product);
}

int64_t endMicros(float startSeconds, float lengthSeconds)
{
    const float start = static_cast<float>(startMicros(startSeconds));
    const float length = lengthSeconds * 1000000.0f;
    // A start of 20 000 000 µs plus a length of 1 µs stays 20 000 000, as floats of that size are
    // 2 apart.
    const float end = start + length;
    return truncated(end);
}

int64_t doubleMicros(double seconds)
{
    return truncated(seconds * 1000000.0);
}

QRect defaultOverlayRect(QSize view, QSize source)
{
    const int64_t bw = static_cast<int64_t>(view.width() * 0.5);
    const int64_t bh = static_cast<int64_t>(view.height() * 0.5);
    const int64_t sw = source.width();
    const int64_t sh = source.height();
    int64_t w = bw;
    int64_t h = bh;
    if (sw > 0 && sh > 0) {
        // Compares the shapes by cross-multiplying, without a division. For a 406 × 258 view and a
        // 1920 × 1080 source the box is 203 × 129; 247680 exceeds 219240, so the width is kept and
        // the height becomes 114, placed at 101, 72.
        if (bh * sw > bw * sh) {
            h = bw * sh / sw;
        } else {
            w = bh * sw / sh;
        }
    }
    const int x = static_cast<int>((view.width() - w) * 0.5);
    const int y = static_cast<int>((view.height() - h) * 0.5);
    return QRect(x, y, static_cast<int>(w), static_cast<int>(h));
}

QRect viewToEngine(const QRect &rect, QSize view)
{
    return scaledRect(rect, view, kPreview);
}

QRect engineToView(const QRect &rect, QSize view)
{
    // scaledRect checks only the size it scales from; here the view is the target, and an empty
    // one would collapse the rectangle.
    if (view.width() <= 0 || view.height() <= 0)
        return rect;
    return scaledRect(rect, kPreview, view);
}

uint32_t packColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    auto component = [](double value) -> uint32_t {
        // Truncation makes a half-strength component 127, not 128.
        return static_cast<uint32_t>(truncated(value * 255.0)) & 0xFFu;
    };
    return component(rgb.alphaF()) << 24 | component(rgb.redF()) << 16 | component(rgb.greenF()) << 8 |
           component(rgb.blueF());
}

}  // namespace EngineUnits
