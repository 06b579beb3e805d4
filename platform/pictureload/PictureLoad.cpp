/*
 * Reads pictures turned by their orientation, scaled during the read, and keeps recent results in
 * memory. cachedFitting looks in a list shared by all threads under cacheLock; on a miss it goes
 * through loadFitting to load, which asks a callback for the wanted size, here fittedSize.
 * fittedRect is separate geometry for drawing.
 */
#include "PictureLoad.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>

namespace pictureload {
namespace {

// Path and box identify an entry; byte count and modification time tell whether the file has
// changed since it was read.
struct CachedPicture {
    QString path;
    QSize box;
    qint64 bytes = 0;
    QDateTime modified;
    QImage image;
};

// Most recently used first.
std::mutex cacheLock;
// Callers hold cacheLock for as long as they use the returned list.
std::list<CachedPicture> &cache()
{
    static std::list<CachedPicture> pictures;
    return pictures;
}

// The 90-degree bit is also set in the 270-degree and the mirrored quarter turns, so this one test
// covers every case that swaps width and height.
bool turnsQuarter(const QImageReader &reader)
{
    return reader.autoTransform() && (reader.transformation() & QImageIOHandler::TransformationRotate90);
}

}  // namespace

QSize shownSize(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!stored.isValid())
        return {};
    return turnsQuarter(reader) ? stored.transposed() : stored;
}

QImage load(const QString &path, const std::function<QSize(QSize)> &sizeFor, QSize *fullShownSize)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    const bool quarter = turnsQuarter(reader);
    QSize shown = quarter ? stored.transposed() : stored;
    if (stored.isValid() && sizeFor) {
        // The callback sees the turned size. A stored 4000 × 3000 picture with a quarter turn is
        // offered as 3000 × 4000, and an answer of 300 × 400 reaches the reader as 400 × 300.
        const QSize wanted = sizeFor(shown);
        // The reader scales before it turns.
        if (wanted.isValid() && !wanted.isEmpty() && wanted.width() <= shown.width() &&
            wanted.height() <= shown.height() && wanted != shown)
            reader.setScaledSize(quarter ? wanted.transposed() : wanted);
    }
    QImage image = reader.read();
    if (image.isNull())
        return image;
    // Without a size in the header the callback was not asked, so the decoded image, already
    // turned, supplies the full size.
    if (!stored.isValid())
        shown = image.size();
    if (fullShownSize != nullptr)
        *fullShownSize = shown;
    // Blue, green, red, alpha in memory on little-endian, straight alpha.
    return image.convertToFormat(QImage::Format_ARGB32);
}

QSize fittedSize(QSize size, QSize box)
{
    if (box.isEmpty() || size.isEmpty() || (size.width() <= box.width() && size.height() <= box.height()))
        return size;
    // The smaller ratio makes both sides fit: 4000 × 3000 in 200 × 200 takes 0.05, not 0.067, and
    // gives 200 × 150.
    const double scale = std::min(double(box.width()) / size.width(), double(box.height()) / size.height());
    // At least 1, because a very thin picture would round to an empty size: 1000 × 1 in 100 × 100
    // has a height of 0.1.
    return QSize(std::max(1, int(std::lround(size.width() * scale))),
                 std::max(1, int(std::lround(size.height() * scale))));
}

QImage loadFitting(const QString &path, QSize box)
{
    return load(path, [box](QSize shown) { return fittedSize(shown, box); });
}

}  // namespace pictureload

namespace pictureload {

QImage cachedFitting(const QString &path, QSize box)
{
    const QFileInfo file(path);
    // Taken before the read, so a file changed meanwhile no longer matches its entry and is read
    // again next time.
    const qint64 bytes = file.size();
    const QDateTime modified = file.lastModified();
    {
        std::lock_guard<std::mutex> hold(cacheLock);
        auto &pictures = cache();
        for (auto at = pictures.begin(); at != pictures.end(); ++at) {
            if (at->path == path && at->box == box && at->bytes == bytes && at->modified == modified) {
                // Splicing relinks the node without copying it, and `at` stays valid for the
                // return.
                pictures.splice(pictures.begin(), pictures, at);
                return at->image;
            }
        }
    }
    // Read outside the lock: other pictures need not wait for this one.
    QImage image = loadFitting(path, box);
    std::lock_guard<std::mutex> hold(cacheLock);
    auto &pictures = cache();
    // Removes an outdated entry, or one that another thread stored while the lock was free, so
    // each path and box has a single entry.
    pictures.remove_if([&](const CachedPicture &c) { return c.path == path && c.box == box; });
    pictures.push_front({path, box, bytes, modified, image});
    while (pictures.size() > size_t(kCachedPictures))
        pictures.pop_back();
    return image;
}

QRectF fittedRect(const QRectF &box, QSizeF size)
{
    if (size.isEmpty() || box.isEmpty())
        return box;
    // A 400 × 200 picture in a 100 × 100 box becomes 100 × 50 and is placed 25 below the top.
    size.scale(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.x() + (box.width() - size.width()) / 2, box.y() + (box.height() - size.height()) / 2,
                  size.width(), size.height());
}

}  // namespace pictureload
