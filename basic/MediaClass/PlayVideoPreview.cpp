// The preview half of the Basic editor's bridge: the one item, the layer's
// player, the live edits, the crop read-back and the frame grab.
#include "PlayVideo.h"

#include "MediaItemFill.h"
#include "NotificationCenter.h"

#include <QWidget>

#include <cstring>

namespace {

// Both the first fill and the live rewrite are given this sink, so a crop from either goes to the
// layer through setCropInfo.
const MediaItemFill::CropSink kToLayer = [](int x, int y, int w, int h) { PlayVideo::setCropInfo(x, y, w, h); };

}  // namespace

int PlayVideo::initMediaData(const NodeInfo &node)
{
    // Zeroed before the fill, which gets the count's address; while it is 0, getLength answers
    // from the probe record.
    count_ = 0;
    if (node.decoderInfo())
        std::memcpy(&probe_, node.decoderInfo(), sizeof probe_);
    currentPath_ = QString::fromStdString(node.getInputFilename());
    return MediaItemFill::fillPreview(items_.get(), &count_, node, kToLayer) ? 0 : -1;
}

int PlayVideo::playVideo(const NodeInfo &node, QWidget *playView, QWidget *effectView)
{
    if (initMediaData(node) != 0)
        return -1;
    const int width = playView ? playView->width() : 0;
    const int height = playView ? playView->height() : 0;
    // A file without a video stream gets no effect view: the layer is passed null and a 0 x 0 size
    // for it.
    const bool picture = items_[0].m_Info.m_bVideoStream != 0 && effectView;
    if (Reelshift_Render(items_.get(), playView, width, height, count_, picture ? effectView : nullptr,
                         picture ? effectView->width() : 0, picture ? effectView->height() : 0) != 0)
        return -1;
    // Registered only once the render has started, so a failed start leaves the callback as it
    // was.
    Reelshift_SetReadCropDataFunction(&PlayVideo::readCropInfo);
    return 0;
}

void PlayVideo::updateMediaData(const NodeInfo &node)
{
    // Rewrites the same array that playVideo handed to the layer, without a new render call.
    MediaItemFill::rewriteLiveEdits(items_.get(), count_, node, kToLayer);
}

void PlayVideo::setCropInfo(int x, int y, int w, int h)
{
    Reelshift_Render_SetCrop(x, y, w, h);
}

void PlayVideo::cropInfo(NodeInfo &node) const
{
    if (node.cropSettingInfo())
        MediaItemFill::readCropBack(items_[0], node);
}

void PlayVideo::pausePlay()
{
    std::lock_guard<std::mutex> hold(lock_);
    Reelshift_Pause();
}

void PlayVideo::resume()
{
    std::lock_guard<std::mutex> hold(lock_);
    Reelshift_Resume();
}

void PlayVideo::stopPlay()
{
    {
        // The lock covers the abort but is released before the teardown below, so a pause or
        // resume waiting on lock_ is not held up by it.
        std::lock_guard<std::mutex> hold(lock_);
        count_ = 0;
        Reelshift_Abort();
    }
    Reelshift_Destory();
}

bool PlayVideo::isPlayVideoEnd() const
{
    // The layer's zero is what counts as ended here.
    return Reelshift_IsEnd() == 0;
}

double PlayVideo::getCurrentTime() const
{
    return static_cast<double>(Reelshift_GetCurrentTime());
}

void PlayVideo::setCurrentTime(double microseconds)
{
    Reelshift_RenderSeek(static_cast<int64_t>(microseconds));
}

double PlayVideo::getLength() const
{
    return static_cast<double>(count_ > 0 ? Reelshift_GetDuration() : probe_.m_Duration);
}

namespace {

// x, R, G, B bytes per pixel (the layer's) as an image; the pixels stay the
// layer's.
QImage imageOfLayerPixels(const unsigned char *pixels, int width, int height)
{
    if (!pixels || width <= 0 || height <= 0)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // Widening to size_t first keeps the row offset out of int arithmetic; at width 1920, row
        // 2 starts at byte 15360.
        const unsigned char *in = pixels + static_cast<size_t>(y) * width * 4;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Byte 0 of each pixel is skipped: 0, 10, 20, 30 becomes qRgb(10, 20, 30), which is
        // opaque.
        for (int x = 0; x < width; ++x, in += 4)
            out[x] = qRgb(in[1], in[2], in[3]);
    }
    return image;
}

}  // namespace

QImage PlayVideo::currentImage() const
{
    unsigned char *pixels = nullptr;
    // The probed size is only a starting value; the layer gets both addresses, and the image is
    // built with whatever they hold afterwards.
    int width = probe_.m_Width;
    int height = probe_.m_Height;
    int unused1 = 0;
    int unused2 = 0;
    if (Reelshift_GetCurrentBitmap(&pixels, &width, &height, &unused1, &unused2) != 0)
        return {};
    return imageOfLayerPixels(pixels, width, height);
}

void *PlayVideo::beginImage()
{
    // The returned request goes through decodeImage and then endImage, which turns a null one into
    // a null image.
    return Reelshift_BeginCurrentBitmap();
}

void PlayVideo::decodeImage(void *request)
{
    Reelshift_DecodeCurrentBitmap(request);
}

QImage PlayVideo::endImage(void *request)
{
    if (!request)
        return {};
    unsigned char *pixels = nullptr;
    int width = 0;
    int height = 0;
    if (Reelshift_EndCurrentBitmap(request, &pixels, &width, &height) != 0)
        return {};
    return imageOfLayerPixels(pixels, width, height);
}

void PlayVideo::readCropInfo()
{
    // On another thread the centre hands the post to the main thread without waiting.
    notifications::NotificationCenter::defaultCenter().postNotificationImmediately(
        notifications::Notification(kReadCropInfo));
}
