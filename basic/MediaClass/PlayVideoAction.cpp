#include "PlayVideoAction.h"

#include "AtomicFile.h"
#include "CommonClass.h"
#include "PlayVideo.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLineEdit>
#include <QTimer>

#include <utility>

namespace {

// The picture file types of a snapshot; others write BMP.
QByteArray formatOfFileType(int fileType)
{
    switch (fileType) {
    case 0:
        return "tiff";
    case 2:
        return "gif";
    case 3:
        return "jpeg";
    case 4:
        return "png";
    default:
        return "bmp";
    }
}

}  // namespace

PlayVideoAction::PlayVideoAction() : playVideo_(std::make_unique<PlayVideo>()) {}

PlayVideoAction::~PlayVideoAction()
{
    // A snapshot under way ends with its decoder's limit; its result is not
    // delivered (the queued call goes with this object), its request is
    // released.
    if (photoThread_.joinable())
        photoThread_.join();
    if (photoRequest_)
        PlayVideo::endImage(std::exchange(photoRequest_, nullptr));
    stopPlay();
}

void PlayVideoAction::setLableTime(QLineEdit *label)
{
    lableTime_ = label;
}

QLineEdit *PlayVideoAction::lableTime() const
{
    return lableTime_;
}

void PlayVideoAction::playEffectVideo(const NodeInfo &node)
{
    if (isPlayVideo_) {
        playVideo_->resume();
        paused_ = false;
        return;
    }
    if (playVideo_->playVideo(node, videoView_, effectView_) != 0)
        return;
    isPlayVideo_ = true;
    paused_ = false;
    if (playSlider_) {
        QObject::disconnect(sliderAction_);
        QSlider *slider = playSlider_;
        sliderAction_ = connect(slider, &QSlider::valueChanged, this, [this, slider] {
            if (!movingSlider_)
                playSlideChange(slider);
        });
        setSliderQuietly(0, 0, static_cast<int>(playVideo_->getLength() / 1000000));
    }
    if (!timer_) {
        // A timer of the main thread fires in every nested event loop, so
        // it goes on ticking while a modal dialog runs.
        timer_ = new QTimer(this);
        timer_->setInterval(kTickMs);
        connect(timer_, &QTimer::timeout, this, &PlayVideoAction::getVideoCurrentTime);
        timer_->start();
    }
}

void PlayVideoAction::getVideoCurrentTime()
{
    if (playVideo_->isPlayVideoEnd()) {
        showTimes(kZeroTimes);
        if (delegate_ && delegate_->answersPlayVideoEnd())
            delegate_->playVideoEnd();
        return;
    }
    double current = 0;
    double length = 0;
    {
        std::lock_guard<std::mutex> hold(contidtion_);
        current = playVideo_->getCurrentTime() / 1000000;
        if (playSlider_)
            setSliderQuietly(playSlider_->minimum(), static_cast<int>(current), playSlider_->maximum());
        length = playVideo_->getLength() / 1000000;
        showTimes(CommonClass::formatTimeForDouble(current) + QLatin1Char('|') +
                  CommonClass::formatTimeForDouble(length));
    }
    // Less than a whole second before the end (or past it): back to the start.
    if (static_cast<int>(current - length) == 0)
        setCurrentTime(0.0);
}

void PlayVideoAction::setCurrentTime(double seconds)
{
    if (!playVideo_->isPlayVideoEnd())
        seek(seconds * 1000000);
}

void PlayVideoAction::playSlideChange(QSlider *slider)
{
    if (slider && !playVideo_->isPlayVideoEnd())
        seek(slider->value() * 1000000.0);
}

void PlayVideoAction::seek(double microseconds)
{
    // The layer's seek plays on from the new place; a paused preview stays
    // paused (the tick's rewind, the slider and the trim panel seek it too).
    playVideo_->setCurrentTime(microseconds);
    if (paused_)
        playVideo_->pausePlay();
}

void PlayVideoAction::pauseVideo()
{
    if (!playVideo_->isPlayVideoEnd()) {
        playVideo_->pausePlay();
        paused_ = true;
    }
}

void PlayVideoAction::stopPlay()
{
    isPlayVideo_ = false;
    paused_ = false;
    if (timer_) {
        timer_->stop();
        timer_->deleteLater();
        timer_ = nullptr;
        playVideo_->stopPlay();
    }
    if (playSlider_)
        setSliderQuietly(0, 0, 0);
    showTimes(kZeroTimes);
}

void PlayVideoAction::updateMediaData(const NodeInfo &node)
{
    playVideo_->updateMediaData(node);
}

void PlayVideoAction::cropInfo(NodeInfo &node)
{
    playVideo_->cropInfo(node);
}

int PlayVideoAction::photoCurFile(const QString &path, int fileType)
{
    return writePhoto(playVideo_->currentImage(), path, fileType) ? 0 : 1;
}

bool PlayVideoAction::writePhoto(const QImage &image, const QString &path, int fileType)
{
    if (image.isNull())
        return false;
    // Encoded first, then written as a new file: a snapshot never replaces
    // a file, nor is written through a link put in its place.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, formatOfFileType(fileType));
    writer.setQuality(100);
    return writer.write(image) && atomicfile::createNew(path, encoded.data());
}

bool PlayVideoAction::takePhoto(const QString &path, int fileType, std::function<void(PhotoResult)> done)
{
    if (photoRequest_)
        return false;  // one at a time
    if (photoThread_.joinable())
        photoThread_.join();  // its result was delivered: it has ended or is ending
    void *request = PlayVideo::beginImage();
    if (!request) {
        QMetaObject::invokeMethod(
            this, [done = std::move(done)] { done(PhotoResult::NoPicture); }, Qt::QueuedConnection);
        return true;
    }
    photoRequest_ = request;
    photoThread_ = std::thread([this, request, path, fileType, done = std::move(done)]() mutable {
        PlayVideo::decodeImage(request);
        QMetaObject::invokeMethod(
            this,
            [this, request, path, fileType, done = std::move(done)] {
                if (photoRequest_ != request)
                    return;
                photoRequest_ = nullptr;
                const QImage image = PlayVideo::endImage(request);
                done(image.isNull()                          ? PhotoResult::NoPicture
                     : writePhoto(image, path, fileType) ? PhotoResult::Written
                                                           : PhotoResult::NotWritten);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void PlayVideoAction::setSliderQuietly(int minimum, int value, int maximum)
{
    movingSlider_ = true;
    playSlider_->setRange(minimum, maximum);
    playSlider_->setValue(value);
    movingSlider_ = false;
}

void PlayVideoAction::showTimes(const QString &text)
{
    if (lableTime_)
        lableTime_->setText(text);
}
