#include "ConvertMedia.h"

#include "MediaItemFill.h"
#include "NotificationCenter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Copies the text with its terminator; false when it does not fit.
bool copyText(char *field, size_t size, const QByteArray &text)
{
    if (size_t(text.size()) >= size)
        return false;
    std::memcpy(field, text.constData(), size_t(text.size()));
    field[text.size()] = '\0';
    return true;
}

// Ends still to come from the layer, and how many of them belong to
// cancelled requests. The layer calls its end function exactly once per
// started request, in order, also for a cancel; a cancelled request's end
// can arrive after the next request has started and must not be taken for
// that one's. Main thread only.
int g_endsToCome = 0;
int g_staleEnds = 0;

template <size_t N>
bool copyText(char (&field)[N], const QString &text)
{
    return copyText(field, N, text.toUtf8());
}

}  // namespace

ConvertMedia::ConvertMedia()
{
    std::memset(items_, 0, sizeof items_);
}

ConvertMedia::~ConvertMedia()
{
    Reelshift_Destory();
}

QString ConvertMedia::uniqueOutputPath(const QString &folder, const QString &name, const QString &extension)
{
    // A name that anything has is passed by, a link included, also one that
    // leads nowhere: the converter never writes through it.
    const auto taken = [](const QString &candidate) {
        const QFileInfo entry(candidate);
        return entry.exists() || entry.isSymLink();
    };
    QString path = QStringLiteral("%1/%2.%3").arg(folder, name, extension);
    for (int counter = 0; taken(path); ++counter)
        path = QStringLiteral("%1/%2(%3).%4").arg(folder, name).arg(counter).arg(extension);
    return path;
}

void ConvertMedia::frameTimeBase(double frameRate, int32_t *numerator, int32_t *denominator)
{
    // Exact comparisons: 23.976 is not 23.97 and takes the last row.
    if (frameRate == 23.97) {
        *numerator = 1001;
        *denominator = 24000;
    } else if (frameRate == 29.97) {
        *numerator = 1001;
        *denominator = 30000;
    } else if (frameRate <= 0) {
        *numerator = 1;
        *denominator = 30;
    } else if (frameRate == 59.94) {
        *numerator = 1001;
        *denominator = 60000;
    } else {
        *numerator = 1;
        *denominator = int32_t(frameRate);
    }
}

bool ConvertMedia::pictureSize(const QString &resolution, int32_t *width, int32_t *height)
{
    if (resolution.isEmpty()) {
        *width = 320;
        *height = 240;
        return true;
    }
    const qsizetype x = resolution.indexOf(QLatin1Char('x'));
    if (x < 0)
        return false;
    // The integer value of each part: leading digits, 0 without any.
    *width = int32_t(std::atoi(resolution.left(x).trimmed().toLatin1().constData()));
    *height = int32_t(std::atoi(resolution.mid(x + 1).trimmed().toLatin1().constData()));
    return true;
}

bool ConvertMedia::fillConvertOpts(ConvertOpts &options, const ProfileSettingInfo &profile,
                                   const QByteArray &outputPath)
{
    std::memset(&options, 0, sizeof options);
    EncoderSettings &s = options.settings;
    const bool picture = !MediaItemFill::profileWithoutPicture(profile.type);
    bool fits = copyText(s.outputPath, sizeof s.outputPath, outputPath) && copyText(s.format, profile.format) &&
                copyText(s.audioCodec, profile.audioEncoder);
    s.size = kConvertOptsSize;
    s.device = profile.device;
    s.pixelFormat = 0;
    if (picture) {
        fits = fits && copyText(s.videoCodec, profile.videoEncoder) &&
               pictureSize(profile.videoResolution, &s.width, &s.height);
        s.videoBitRate = profile.videoBitrate;
        frameTimeBase(profile.videoFrameRate, &s.frameTimeNum, &s.frameTimeDen);
    }
    s.aspectNum = 1;
    s.aspectDen = 1;
    s.noVideo = picture ? 0 : 1;
    s.audioBitRate = profile.audioBitrate;
    s.sampleRate = profile.audioSampleRate;
    s.channels = profile.audioChannels;
    s.bitsPerSample = 16;
    s.noAudio = profile.type == 2 ? 1 : 0;
    options.splitLength = 0;
    if (!fits)
        std::memset(&options, 0, sizeof options);
    return fits;
}

int ConvertMedia::initMediaData(const NodeInfo &node)
{
    return MediaItemFill::fillConversion(items_, reelshift::kMaxItems, &count_, node) ? 0 : kRefused;
}

int ConvertMedia::encode(const NodeInfoPtr &node, QWidget *previewView)
{
    if (!node)
        return kNoNode;
    count_ = 0;
    outputPath_.clear();
    startFailure_.clear();
    const std::shared_ptr<ProfileSettingInfo> profile = node->curProfileSetting();
    if (initMediaData(*node) != 0 || count_ == 0 || !profile)
        return kRefused;
    outputPath_ = uniqueOutputPath(node->outputPath(), node->outputFilename(), profile->extName);
    ConvertOpts options;
    if (!fillConvertOpts(options, *profile, outputPath_.toUtf8()))
        return kRefused;
    const int width = previewView ? previewView->width() : 0;
    const int height = previewView ? previewView->height() : 0;
    const int result = Reelshift_Convert(items_, count_, &options, previewView, width, height, 0);
    if (result != 0) {
        startFailure_ = getConvertReason();
        return result;
    }
    ++g_endsToCome;
    Reelshift_ConvertEndCallBack(enCodeEnd);
    showConvertPreview(preview_);
    return 0;
}

double ConvertMedia::getLength() const
{
    if (count_ > 0)
        return double(Reelshift_GetDuration());
    return double(items_[0].m_MediaEndPos - items_[0].m_MediaStartPos);
}

double ConvertMedia::getCurrentTime() const
{
    return double(Reelshift_GetCurrentTime());
}

void ConvertMedia::stopEnCode()
{
    Reelshift_Abort();
    g_staleEnds = g_endsToCome;
}

void ConvertMedia::showConvertPreview(bool show)
{
    preview_ = show;
    Reelshift_ShowConvertPreview(show ? 1 : 0);
}

int ConvertMedia::getConvertResult()
{
    return Reelshift_GetConvertResult();
}

QString ConvertMedia::getConvertReason()
{
    char text[2048] = {};
    return Reelshift_GetConvertReason(text, sizeof text) > 0 ? QString::fromUtf8(text) : QString();
}

void enCodeEnd()
{
    auto object = std::make_shared<ConvertCallBackObj>();
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        object->convertEnd();
        return;
    }
    // Queued on the main thread: also delivered inside modal loops.
    QMetaObject::invokeMethod(app, [object] { object->convertEnd(); }, Qt::QueuedConnection);
}

void ConvertCallBackObj::convertEnd()
{
    if (g_endsToCome > 0)
        --g_endsToCome;
    if (g_staleEnds > 0) {
        --g_staleEnds;
        return;
    }
    notifications::NotificationCenter::defaultCenter().postNotification(ConvertMedia::kConvertEnd);
}
