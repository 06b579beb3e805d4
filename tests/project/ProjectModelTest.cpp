/*
 * Checks the values of newly made project objects, what their copies keep or reset, and what a
 * record keeps through its archive. One table test runs named lambdas, and each lambda builds its
 * own objects, so no case depends on what another changed. Most copies are compared through
 * archiveOf, whose text covers archived fields only; a field that a copy drops is checked by
 * itself, then cleared in the source so that the two texts can match.
 */
#include "ProjectFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// True when audio, effects, crop, transition and record link are all as in a new clip. The
// new-clip and clip-copy cases share it, so both use one meaning of default. The pointers are
// tested before they are followed, so a clip without audio or crop gives false instead of a crash.
bool isDefaultVideo(const VideoInfo &v)
{
    return v.audioInfo && v.audioInfo->volumeValue == 100 && v.effectData.empty() && v.cropInfo &&
           archiveOf(*v.cropInfo) == archiveOf(CropInfo()) && !v.transitionInfo && !v.timeAxisDataInfo.lock();
}

TEST(ProjectModel, EdgeCases)
{
    // Comes before the table runs, as the cases archive objects and one reads an object back.
    registerProjectClasses();
    // An ASSERT that fails inside a lambda returns from that lambda only, so the later cases still
    // run.
    const struct {
        const char *what;
        std::function<void()> check;
    } cases[] = {
        {"new record: lengths 30, all else 0 or null",
         [] {
             VRXtimeAxisDataInfo r;
             EXPECT_EQ(r.currTimeLen, 30.0f);
             EXPECT_EQ(r.endTime, 30.0f);
             EXPECT_FALSE(r.idTag);
             EXPECT_TRUE(r.nameStr.isNull());
             EXPECT_TRUE(r.image.isNull() && r.dragimage.isNull());
             EXPECT_EQ(r.videoLen + r.currStartTime + r.startTime + r.transitionStartTime + r.transitionTimeLen, 0);
             // An OR of integers is 0 only when each of them is 0, so one check covers four
             // fields.
             EXPECT_EQ(r.type | r.transitionID | r.transitionInstanceID | r.viewIndex, 0);
         }},
        {"record copy: no idTag, viewIndex 0, every other field equal",
         [] {
             auto record = makeProject()->videoAViewsInfo[1];
             // Not 0, so a copy that carried it over would show. The texts compared below match
             // although one side has 4 and the other 0, because viewIndex is not archived.
             record->viewIndex = 4;
             auto copy = record->copy();
             EXPECT_FALSE(copy->idTag);
             EXPECT_EQ(copy->viewIndex, 0);
             // The copy has no idTag, so the source must lose its own before the texts can be
             // equal.
             record->idTag.reset();
             EXPECT_EQ(archiveOf(*copy), archiveOf(*record));
         }},
        {"record through its archive: same fields, viewIndex 0",
         [] {
             auto record = makeProject()->textViewsInfo[0];
             // The cast gives null if the archive yields nothing or an object of another class;
             // the ASSERT then ends the case before the pointer is used.
             auto back = std::dynamic_pointer_cast<VRXtimeAxisDataInfo>(
                 VRXtimeAxisDataInfo::DatatoObj(VRXtimeAxisDataInfo::objectToData(record.get())));
             ASSERT_TRUE(back);
             EXPECT_EQ(back->viewIndex, 0);
             EXPECT_EQ(archiveOf(*back), archiveOf(*record));
         }},
        {"new clip: volume 100, no effects, zero crop, empty texts",
         [] {
             VideoInfo v;
             EXPECT_TRUE(isDefaultVideo(v));
             // These texts are empty but not null, unlike nameStr of a new record. Both are
             // checked because isEmpty is also true for a null QString.
             for (const QString *text : {&v.videoName, &v.videoPath, &v.imageName, &v.effect})
                 EXPECT_TRUE(!text->isNull() && text->isEmpty());
             EXPECT_TRUE(v.fileInfo);
         }},
        {"clip copy: default audio, crop, effects; the rest kept; own file properties",
         [] {
             auto entry = makeProject()->videoAViewsInfo[0]->videoInfo();
             // Volume and crop are moved away from their defaults first, so default values in the
             // copy prove a reset and not a lucky match.
             entry->audioInfo->volumeValue = 40;
             *entry->cropInfo = CropInfo();
             entry->cropInfo->x = entry->cropInfo->y = 10;
             entry->cropInfo->w = entry->cropInfo->h = 100;
             entry->videoPathBM = QByteArray("bm");
             auto copy = entry->copy();
             EXPECT_TRUE(isDefaultVideo(*copy));
             EXPECT_EQ(copy->videoName, entry->videoName);
             EXPECT_EQ(copy->videoPath, entry->videoPath);
             EXPECT_EQ(copy->videoTime, entry->videoTime);
             EXPECT_EQ(copy->videoSize, entry->videoSize);
             EXPECT_EQ(copy->videoPathBM, "bm");
             EXPECT_EQ(copy->color, entry->color);
             EXPECT_EQ(copy->selectedColor, entry->selectedColor);
             EXPECT_EQ(copy->levelValue, entry->levelValue);
             EXPECT_EQ(copy->hueValue, entry->hueValue);
             EXPECT_EQ(copy->brightnessValue, entry->brightnessValue);
             EXPECT_EQ(copy->itemId, entry->itemId);
             EXPECT_EQ(copy->timeAxisLine, entry->timeAxisLine);
             EXPECT_EQ(copy->inVideoW, entry->inVideoW);
             ASSERT_TRUE(copy->fileInfo);
             // Another object with equal contents: editing the file properties of the copy must
             // not change those of the source.
             EXPECT_NE(copy->fileInfo, entry->fileInfo);
             EXPECT_EQ(archiveOf(*copy->fileInfo), archiveOf(*entry->fileInfo));
         }},
        {"new caption: green Helvetica 12, Sample Text, preset 11; its copy too, without record",
         [] {
             TextInfo t;
             EXPECT_EQ(t.context, "Sample Text");
             EXPECT_EQ(t.color, QColor(0, 255, 0));
             EXPECT_EQ(t.font, (keyedarchive::ArchivedFont{"Helvetica", 12.0}));
             EXPECT_EQ(t.fontSize, 12);
             EXPECT_EQ(t.postion, 11);
             // Held in a local variable because the caption's link is weak: without an owner it
             // would expire, and the check on the copy would pass even if the link had been
             // copied.
             auto record = std::make_shared<VRXtimeAxisDataInfo>();
             t.timeAxisDataInfo = record;
             auto copy = t.copy();
             EXPECT_FALSE(copy->timeAxisDataInfo.lock());
             EXPECT_EQ(archiveOf(*copy), archiveOf(t));
         }},
        {"picture copy: all but nodeInfo",
         [] {
             auto picture = makeProject()->imageData[0];
             auto copy = picture->copy();
             EXPECT_FALSE(copy->nodeInfo);
             // Cleared for the same reason as idTag above: the copy lacks it, so the texts would
             // differ.
             picture->nodeInfo.reset();
             EXPECT_EQ(archiveOf(*copy), archiveOf(*picture));
         }},
        {"template copies hold every field",
         [] {
             // The second clip is used because it is the one with a transition.
             auto clip = makeProject()->videoAViewsInfo[1]->videoInfo();
             EXPECT_EQ(archiveOf(*clip->transitionInfo->copy()), archiveOf(*clip->transitionInfo));
             EXPECT_EQ(archiveOf(*clip->effectData[0]->copy()), archiveOf(*clip->effectData[0]));
             EXPECT_EQ(archiveOf(*clip->audioInfo->copy()), archiveOf(*clip->audioInfo));
             auto profile = makeProject()->saveInfo[0]->profileInfo;
             auto copy = profile->copy();
             // Equal texts alone would also pass if copy handed back the same object.
             EXPECT_NE(copy, profile);
             EXPECT_EQ(archiveOf(*copy), archiveOf(*profile));
         }},
        {"export target: Video One, no split, no profile",
         [] {
             SaveInfo s;
             EXPECT_EQ(s.fileName, "Video One");
             EXPECT_EQ(s.splitTime, 0);
             EXPECT_TRUE(s.outputPath.isNull());
             EXPECT_FALSE(s.profileInfo);
         }},
        {"new project: eight empty lists, not muted, no file name",
         [] {
             CutDeskInfo p;
             EXPECT_TRUE(p.fileName.isNull());
             EXPECT_EQ(p.muteAudio, 0);
             EXPECT_TRUE(p.videoData.empty() && p.imageData.empty() && p.audioData.empty() && p.saveInfo.empty());
             EXPECT_TRUE(p.videoAViewsInfo.empty() && p.videoBViewsInfo.empty() && p.textViewsInfo.empty() &&
                         p.audioViewsInfo.empty());
         }},
        {"new profile and audio settings: zeros and nulls, volume 100",
         [] {
             ProfileSettingInfo p;
             EXPECT_TRUE(p.profileName.isNull() && p.format.isNull());
             EXPECT_EQ(p.videoFrameRate, 0);
             AudioInfo a;
             EXPECT_TRUE(a.audioName.isNull());
             EXPECT_EQ(a.audioPath, "");
             EXPECT_EQ(a.volumeValue, 100);
         }},
    };
    for (const auto &c : cases) {
        // Puts the name of the case into each failure message, since the checks run through one
        // shared loop.
        SCOPED_TRACE(c.what);
        c.check();
    }
}

}  // namespace
