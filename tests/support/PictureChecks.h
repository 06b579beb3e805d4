// What a saved picture of a window must show, for the tests that leave one
// for a person to look at: a named control's place is not blank (a skinned
// control draws its skin's images there). Header only, for tests that link
// Qt Widgets (the support library itself does not link Qt).
#pragma once

#include <QImage>
#include <QRect>
#include <QSet>
#include <QWidget>

namespace testsupport {

// The colours in `area` of `picture`, counted up to `enough`.
inline int DistinctColours(const QImage &picture, const QRect &area, int enough = 16)
{
    QSet<QRgb> seen;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom() && seen.size() < enough; ++y)
        for (int x = inside.left(); x <= inside.right() && seen.size() < enough; ++x)
            seen.insert(picture.pixel(x, y));
    return int(seen.size());
}

// The place of `control` in a picture of `window` (its grab), in pixels.
inline QRect PlaceIn(const QWidget *window, const QWidget *control)
{
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

// Whether a picture of `window` shows something where `control` lies: the
// place lies in the picture and holds more than one colour.
inline bool ShowsSomethingAt(const QImage &picture, const QWidget *window, const QWidget *control)
{
    const QRect place = PlaceIn(window, control);
    return !place.isEmpty() && picture.rect().contains(place) && DistinctColours(picture, place) > 1;
}

}  // namespace testsupport
