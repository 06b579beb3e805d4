#pragma once
// The root of a project file ("QXProj"): the three media lists, the export
// target and the records of the four timeline rows. Built for one save or
// one open and released after. Main thread.
#include "ImageInfo.h"
#include "SaveInfo.h"
#include "TextInfo.h"
#include "VRXtimeAxisDataInfo.h"
#include "VideoInfo.h"

#include <vector>

class CutDeskInfo : public keyedarchive::Archivable {
public:
    static inline const QString kClassName = QStringLiteral("CutDeskInfo");
    CutDeskInfo() = default;
    CutDeskInfo(const CutDeskInfo &) = delete;
    CutDeskInfo &operator=(const CutDeskInfo &) = delete;
    QString className() const override { return kClassName; }
    void encodeWithCoder(keyedarchive::Encoder &coder) const override;
    void initWithCoder(keyedarchive::Decoder &coder) override;

    using Records = std::vector<std::shared_ptr<VRXtimeAxisDataInfo>>;

    QString fileName;                                  // the project file's path at saving
    std::vector<std::shared_ptr<VideoInfo>> videoData; // video list
    std::vector<std::shared_ptr<ImageInfo>> imageData; // picture list
    std::vector<std::shared_ptr<VideoInfo>> audioData; // audio list
    std::vector<std::shared_ptr<SaveInfo>> saveInfo;   // one export target, or none
    Records videoAViewsInfo;                           // row "AxisVideo"
    Records videoBViewsInfo;                           // row "AxisVideoB"
    Records textViewsInfo;                             // row "AxisText"
    Records audioViewsInfo;                            // row "AxisAudio"
    int32_t muteAudio = 0;                             // engine mute flag of line 0
};

// Makes every class of a project known to the archive reader (once per
// process). Every reading path of projects and drag payloads (openProjectFile,
// VRXtimeAxisDataInfo::DatatoObj, CommonClass::DatatoObj) calls it itself.
void registerProjectClasses();

// What a save does with a symbolic link at its path.
enum class LinkAtPath {
    Follow,   // writes the file it leads to: a project the user saves where he chose
    Replace,  // a new regular file takes the link's place: a file of our own
};
// Writes the project's keyed archive to path in one atomic step (written
// aside, then moved into place); false, leaving any old file, on failure.
bool saveProjectFile(const CutDeskInfo &project, const QString &path, LinkAtPath link = LinkAtPath::Follow);
// The project in the file; null when the file is missing, unreadable, larger
// than 1 GiB, no keyed archive, an archive past the reader's limits
// (keyedarchive::Limits), an archive whose root is no CutDeskInfo, a project
// with a damaged or misspelt list or row, a row beyond any real project's
// length (projectrows::beyondBound), or a project with times no edit can have
// (firstTimeOutOfRange). *damage then says why, for the refusal to show, where
// it can be told (which limit, list or row, and what the file holds there);
// else it is empty.
std::shared_ptr<CutDeskInfo> openProjectFile(const QString &path, QString *damage = nullptr);
