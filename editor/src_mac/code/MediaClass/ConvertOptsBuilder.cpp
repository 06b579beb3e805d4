#include "ConvertOptsBuilder.h"

#include "PartName.h"
#include "SaveInfo.h"
#include "cutengine/ConvertOpts.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cmath>
#include <cstring>
#include <limits>

namespace ConvertOptsBuilder {

namespace {

constexpr int kBitsPerSample = 16;
// Without a usable resolution text.
constexpr int kDefaultWidth = 320;
constexpr int kDefaultHeight = 240;
// The most digits of a part number looked at in a folder.
constexpr int kMaxPartDigits = 9;
// The numbered candidates tried for a free output name; the last one is
// returned even when taken (the engine then refuses it).
constexpr int kMaxCandidates = 100000;

// Copies `text` as UTF-8 with its NUL; false (nothing copied) when it does
// not fit.
template <size_t N>
bool copyText(char (&field)[N], const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    if (static_cast<size_t>(bytes.size()) >= N)
        return false;
    std::memcpy(field, bytes.constData(), static_cast<size_t>(bytes.size()));
    field[bytes.size()] = '\0';
    return true;
}

QString partName(const QString &path, int index)
{
    const QByteArray base = path.toUtf8();
    char name[4096];
    if (Split_OutFileName(base.constData(), index, name, sizeof name) != 0)
        return {};
    return QString::fromUtf8(name);
}

// Whether a part of a split export to `path` exists: the folder's entries are
// matched against the engine's part names.
bool anyPartExists(const QString &path)
{
    const QString first = QFileInfo(partName(path, 0)).fileName();
    const QString second = QFileInfo(partName(path, 1)).fileName();
    if (first.isEmpty() || first.size() != second.size())
        return false;
    // The two names differ only in the part number.
    qsizetype at = 0;
    while (at < first.size() && first[at] == second[at])
        ++at;
    const QString prefix = first.left(at);
    const QString suffix = first.mid(at + 1);
    const QString folder = QFileInfo(path).absolutePath();
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (!entry.startsWith(prefix) || !entry.endsWith(suffix))
            continue;
        const QString digits = entry.mid(prefix.size(), entry.size() - prefix.size() - suffix.size());
        if (digits.isEmpty() || digits.size() > kMaxPartDigits)
            continue;
        bool isNumber = true;
        for (QChar c : digits)
            isNumber = isNumber && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!isNumber)
            continue;
        if (QFileInfo(partName(path, digits.toInt())).fileName() == entry)
            return true;
    }
    return false;
}

// Whether anything has the name `path`, a link included, also one that
// leads nowhere (the engine never writes through it), or with a split
// export any part's name.
bool taken(const QString &path, bool split)
{
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink() || (split && anyPartExists(path));
}

}  // namespace

FrameTimeBase frameTimeBase(double rate)
{
    if (rate == 23.97)
        return {1001, 24000};
    if (rate == 29.97)
        return {1001, 30000};
    if (!(rate > 0))
        return {1, 30};
    if (rate == 59.94)
        return {1001, 60000};
    if (rate >= static_cast<double>(std::numeric_limits<int>::max()))
        return {1, std::numeric_limits<int>::max()};
    return {1, static_cast<int>(rate)};
}

QSize frameSize(const QString &resolution)
{
    const QStringList parts = resolution.split(QLatin1Char('x'));
    if (resolution.isNull() || parts.size() < 2)
        return QSize(kDefaultWidth, kDefaultHeight);
    return QSize(parts[0].trimmed().toInt(), parts[1].trimmed().toInt());
}

int64_t splitMicros(double minutes)
{
    const double micros = minutes * 60.0 * 1000000.0;
    if (!(micros > 0) || micros >= 9.2e18)
        return 0;
    return static_cast<int64_t>(micros);
}

QString freeOutputPath(const QString &folder, const QString &name, const QString &extension, bool split)
{
    QString candidate = QStringLiteral("%1/%2.%3").arg(folder, name, extension);
    for (int n = 0; taken(candidate, split) && n < kMaxCandidates; ++n)
        candidate = QStringLiteral("%1/%2(%3).%4").arg(folder, name, QString::number(n), extension);
    return candidate;
}

QString fill(const SaveInfo &saveInfo, const QString &outputPath, ConvertOpts *record)
{
    std::memset(record, 0, sizeof *record);
    const ProfileSettingInfo *profile = saveInfo.profileInfo.get();
    if (profile == nullptr)
        return QStringLiteral("The export settings name no output profile.");

    EncoderSettings &s = record->settings;
    s.size = kConvertOptsSize;
    if (!copyText(s.outputPath, outputPath))
        return QStringLiteral("The output path is longer than %1 bytes: %2").arg(sizeof s.outputPath - 1).arg(outputPath);
    if (!copyText(s.format, profile->format))
        return QStringLiteral("The format name is longer than %1 bytes: %2").arg(sizeof s.format - 1).arg(profile->format);
    s.device = profile->device;
    // Type 0 carries pictures and sound, 1 sound only, 2 pictures only.
    const bool hasVideo = profile->type != 1;
    const bool hasAudio = profile->type != 2;
    if (hasVideo) {
        if (!copyText(s.videoCodec, profile->videoEncoder))
            return QStringLiteral("The video encoder's name is longer than %1 bytes: %2")
                .arg(sizeof s.videoCodec - 1)
                .arg(profile->videoEncoder);
        s.videoBitRate = profile->videoBitrate;
        const FrameTimeBase base = frameTimeBase(profile->videoFrameRate);
        s.frameTimeNum = base.num;
        s.frameTimeDen = base.den;
        const QSize size = frameSize(profile->videoResolution);
        s.width = size.width();
        s.height = size.height();
    }
    // No display aspect asked for: the engine writes the frame's own shape
    // (square pixels), or 16:9 for a standard-definition frame.
    s.aspectNum = 0;
    s.aspectDen = 0;
    s.noVideo = hasVideo ? 0 : 1;
    if (!copyText(s.audioCodec, profile->audioEncoder))
        return QStringLiteral("The audio encoder's name is longer than %1 bytes: %2")
            .arg(sizeof s.audioCodec - 1)
            .arg(profile->audioEncoder);
    s.audioBitRate = profile->audioBitrate;
    s.sampleRate = profile->audioSampleRate;
    s.channels = profile->audioChannels;
    s.bitsPerSample = kBitsPerSample;
    s.noAudio = hasAudio ? 0 : 1;
    record->splitLength = splitMicros(saveInfo.splitTime);
    return {};
}

}  // namespace ConvertOptsBuilder
