// Reading still pictures as they are shown (turned by their orientation tag)
// and scaled down while they are read: a JPEG is decoded at the smaller
// scale, other formats are read whole (within Qt's allocation limit) and then
// scaled. One path for the engine's picture items and the editors'
// thumbnails. Any thread; no state.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>

namespace pictureload {

// The shown size of the picture at `path` (its orientation tag applied),
// read from its header; empty when it cannot be read.
QSize shownSize(const QString &path);

// The picture at `path`, shown, at the size `sizeFor` gives for its full
// shown size (smaller sizes are read smaller; a larger or empty answer reads
// it whole). 32-bit ARGB with straight alpha. A null image when it cannot be
// read; `fullShownSize`, when given, gets the full shown size.
QImage load(const QString &path, const std::function<QSize(QSize)> &sizeFor, QSize *fullShownSize = nullptr);

// The picture scaled down, proportions kept, to fit `box` (never enlarged).
QImage loadFitting(const QString &path, QSize box);

// The same, read once: later calls for the same file (unchanged in size and
// time) and box give the image read the first time. The most recent
// kCachedPictures are kept. Any thread.
QImage cachedFitting(const QString &path, QSize box);
constexpr int kCachedPictures = 128;

// `size` scaled down, proportions kept, to fit `box`; unchanged when it fits
// or `box` is empty.
QSize fittedSize(QSize size, QSize box);

// Where a picture of `size` lies drawn whole in `box`, proportions kept and
// centred (scaled up or down); `box` itself when `size` is empty.
QRectF fittedRect(const QRectF &box, QSizeF size);

}  // namespace pictureload
