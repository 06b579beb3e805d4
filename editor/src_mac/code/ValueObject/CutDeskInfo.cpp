#include "CutDeskInfo.h"

#include "AtomicFile.h"
#include "ProjectTimes.h"

#include <QFile>

#include <mutex>

using keyedarchive::Decoder;
using keyedarchive::Encoder;

namespace {

// Largest project file read, in bytes: far beyond any edit this editor
// saves; a larger file is not read into memory at all.
constexpr qint64 kMaxProjectBytes = qint64(1) << 30;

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
    // A list or row that is there but holds something else would open empty,
    // and the next save would make the loss final: such a file is broken.
    videoData = c.decodeObjectsOfClassOrFail<VideoInfo>("videoData");
    imageData = c.decodeObjectsOfClassOrFail<ImageInfo>("imageData");
    audioData = c.decodeObjectsOfClassOrFail<VideoInfo>("audioData");
    saveInfo = c.decodeObjectsOfClassOrFail<SaveInfo>("saveInfo");
    videoAViewsInfo = c.decodeObjectsOfClassOrFail<VRXtimeAxisDataInfo>("videoAViewsInfo");
    videoBViewsInfo = c.decodeObjectsOfClassOrFail<VRXtimeAxisDataInfo>("videoBViewsInfo");
    textViewsInfo = c.decodeObjectsOfClassOrFail<VRXtimeAxisDataInfo>("textViewsInfo");
    audioViewsInfo = c.decodeObjectsOfClassOrFail<VRXtimeAxisDataInfo>("audioViewsInfo");
    muteAudio = c.decodeInt32("muteAudio");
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

bool saveProjectFile(const CutDeskInfo &project, const QString &path)
{
    const QByteArray data = keyedarchive::archivedDataWithRootObject(&project);
    return !data.isEmpty() && atomicfile::writeAll(path, data);
}

std::shared_ptr<CutDeskInfo> openProjectFile(const QString &path)
{
    registerProjectClasses();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxProjectBytes)
        return nullptr;
    // The root must be a project: another archive (a drag payload, the
    // product information) is no project.
    std::shared_ptr<CutDeskInfo> project = keyedarchive::unarchiveObjectOfClass<CutDeskInfo>(file.readAll());
    if (project && !projectTimesAreSane(*project))
        return nullptr;
    return project;
}
