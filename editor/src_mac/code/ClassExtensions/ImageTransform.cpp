/*
 * Measures images by taking the largest width and height over their sizes; every overload ends in
 * the same template.
 */
#include "ImageTransform.h"

#include <algorithm>

namespace {

template <class Sizes>
QSizeF largest(const Sizes &sizes)
{
    qreal width = 0;
    qreal height = 0;
    for (const QSize &s : sizes) {
        // Each side is compared on its own: 32 x 16 and 16 x 64 give 32 x 64.
        width = std::max<qreal>(width, s.width());
        height = std::max<qreal>(height, s.height());
    }
    return {width, height};
}

}  // namespace

QSizeF imageSize(const std::vector<QImage> &representations)
{
    std::vector<QSize> sizes;
    for (const QImage &image : representations)
        if (!image.isNull())
            sizes.push_back(image.size());
    return largest(sizes);
}

QSizeF imageSize(const QImage &image)
{
    return imageSize(std::vector<QImage>{image});
}

QSizeF imageSize(const QIcon &icon)
{
    return largest(icon.availableSizes());
}
