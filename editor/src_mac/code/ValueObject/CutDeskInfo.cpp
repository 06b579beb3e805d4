#include "CutDeskInfo.h"

#include "AtomicFile.h"
#include "ProjectRows.h"
#include "ProjectTimes.h"

#include <QFile>

#include <cstring>
#include <mutex>
#include <type_traits>

using keyedarchive::Decoder;
using keyedarchive::Encoder;

namespace {

// Largest project file read, in bytes: far beyond any edit this editor
// saves; a larger file is not read into memory at all.
constexpr qint64 kMaxProjectBytes = qint64(1) << 30;

// The project's lists and rows by key, with the words that name them in a
// refusal.
struct ListKey {
    const char *key;
    const char *what;
};
constexpr ListKey kListKeys[] = {
    {"videoData", "The video list"},          {"imageData", "The picture list"},
    {"audioData", "The audio list"},          {"saveInfo", "The export target"},
    {"videoAViewsInfo", "The main video row"}, {"videoBViewsInfo", "The overlay row"},
    {"textViewsInfo", "The caption row"},     {"audioViewsInfo", "The audio row"},
};

// "The main video row (videoAViewsInfo)" for "videoAViewsInfo".
QString listLabel(const char *key)
{
    for (const ListKey &list : kListKeys)
        if (std::strcmp(list.key, key) == 0)
            return QStringLiteral("%1 (%2)").arg(QLatin1String(list.what), QLatin1String(key));
    return QLatin1String(key);
}

}  // namespace

void CutDeskInfo::encodeWithCoder(Encoder &c) const
{
    c.encodeString("fileName", fileName);
    c.encodeObjects("videoData", videoData);
    c.encodeObjects("imageData", imageData);
    c.encodeObjects("audioData", audioData);
    c.encodeObjects("saveInfo", saveInfo);
    c.encodeObjects("videoAViewsInfo", videoAViewsInfo);
    c.encodeObjects("videoBViewsInfo", videoBViewsInfo);
    c.encodeObjects("textViewsInfo", textViewsInfo);
    c.encodeObjects("audioViewsInfo", audioViewsInfo);
    c.encodeInt32("muteAudio", muteAudio);
}

void CutDeskInfo::initWithCoder(Decoder &c)
{
    fileName = c.decodeString("fileName");
    // A list or row that is there but holds something else (another kind of
    // value, an array whose contents are no list or hold anything but its
    // objects) would open empty, and the next save would make the loss
    // final: such a file is broken, and the refusal says what is damaged.
    const auto list = [&c](auto &field, const char *key) {
        using Element = typename std::decay_t<decltype(field)>::value_type::element_type;
        field = c.decodeObjectsOfClassOrFail<Element>(key, listLabel(key));
    };
    list(videoData, "videoData");
    list(imageData, "imageData");
    list(audioData, "audioData");
    list(saveInfo, "saveInfo");
    list(videoAViewsInfo, "videoAViewsInfo");
    list(videoBViewsInfo, "videoBViewsInfo");
    list(textViewsInfo, "textViewsInfo");
    list(audioViewsInfo, "audioViewsInfo");
    muteAudio = c.decodeInt32("muteAudio");

    // Our writer writes every list, empty ones too; a file without one
    // opens with it empty. But a list that is missing while the file holds
    // a key one byte away from its name that no project has is that list
    // misspelt: opened, it would be lost at the next save.
    QStringList known;
    for (const ListKey &key : kListKeys)
        known << QLatin1String(key.key);
    known << QStringLiteral("fileName") << QStringLiteral("muteAudio");
    for (const ListKey &key : kListKeys) {
        if (c.containsValueForKey(key.key))
            continue;
        const QString stray = c.nearMissOf(key.key, known);
        if (!stray.isEmpty())
            c.fail(QStringLiteral("%1 is missing, and the file holds the unknown key \u201c%2\u201d in its place.")
                       .arg(listLabel(key.key), stray));
    }
}

void registerProjectClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        using keyedarchive::registerClass;
        registerClass<CutDeskInfo>();
        registerClass<VideoInfo>();
        registerClass<AudioInfo>();
        registerClass<CropInfo>();
        registerClass<TransitionInfo>();
        registerClass<EffectInfo>();
        registerClass<ImageInfo>();
        registerClass<TextInfo>();
        registerClass<MediaFileInfo>();
        registerClass<SaveInfo>();
        registerClass<ProfileSettingInfo>();
        registerClass<VRXtimeAxisDataInfo>();
    });
}

bool saveProjectFile(const CutDeskInfo &project, const QString &path, LinkAtPath link)
{
    const QByteArray data = keyedarchive::archivedDataWithRootObject(&project);
    if (data.isEmpty())
        return false;
    return link == LinkAtPath::Replace ? atomicfile::replaceEntry(path, data) : atomicfile::writeAll(path, data);
}

std::shared_ptr<CutDeskInfo> openProjectFile(const QString &path, QString *damage)
{
    registerProjectClasses();
    if (damage)
        damage->clear();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxProjectBytes)
        return nullptr;
    // The root must be a project: another archive (a drag payload, the
    // product information) is no project.
    std::shared_ptr<CutDeskInfo> project =
        keyedarchive::unarchiveObjectOfClass<CutDeskInfo>(file.readAll(), {}, damage);
    if (!project)
        return nullptr;
    // Rows far beyond any real project say so first: their later items'
    // times are as far out as their counts.
    QString refusal = projectrows::beyondBound(*project);
    if (refusal.isEmpty()) {
        if (const std::optional<TimeOutOfRange> time = firstTimeOutOfRange(*project))
            refusal = QStringLiteral("%1 is damaged: its item %2 holds a time outside 0 to %3 hours.")
                          .arg(listLabel(time->list))
                          .arg(time->item + 1)
                          .arg(kMaxProjectSeconds / 3600);
    }
    if (!refusal.isEmpty()) {
        if (damage)
            *damage = refusal;
        return nullptr;
    }
    return project;
}
