/*
 * Saves projects into temporary folders, reads them back and compares the two, so that a change in
 * the archive format or in object ownership makes a test fail. Data starts in makeProject or
 * makeProjectOfClips, passes through saveProjectFile or an in-memory archive, and returns through
 * openProjectFile or a DatatoObj reader. Whole graphs are compared as the text archiveOf gives.
 * Single fields are compared with numbers set in the fixture, so those must change in both places.
 * Class registration is shared by the whole process, which is why FreshProcess may hand its work
 * to another one.
 */
#include "CommonClass.h"
#include "ProjectFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Returns the script's exit code, or -1 when python3 cannot be started or is still running after
// 30 seconds. With -1, *output keeps what it held before the call.
int runChecker(const QStringList &arguments, QByteArray *output)
{
    QProcess python;
    // With stderr merged into stdout, a Python traceback lands in *output and so in the message of
    // the failing expectation.
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start("python3", QStringList{CUTDESK_PROJECT_CHECKER} + arguments);
    if (!python.waitForFinished(30000))
        return -1;
    *output = python.readAll();
    return python.exitCode();
}

TEST(ProjectFile, SavedProjectReadsBackWithEveryArchivedField)
{
    auto project = makeProject();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("trip.QXProj");
    ASSERT_TRUE(saveProjectFile(*project, path));
    auto read = openProjectFile(path);
    ASSERT_TRUE(read);

    // Archived again, the project read gives the same bytes: every archived
    // field came back equal, in the same object graph.
    EXPECT_EQ(archiveOf(*read), archiveOf(*project));

    // The sizes are asserted, not just expected, because the lines below index into these lists
    // and would read past the end of a short one.
    ASSERT_EQ(read->videoData.size(), 2u);
    ASSERT_EQ(read->videoAViewsInfo.size(), 2u);
    ASSERT_EQ(read->videoBViewsInfo.size(), 1u);
    ASSERT_EQ(read->textViewsInfo.size(), 1u);
    ASSERT_EQ(read->audioViewsInfo.size(), 1u);
    ASSERT_EQ(read->imageData.size(), 1u);
    ASSERT_EQ(read->audioData.size(), 1u);
    ASSERT_EQ(read->saveInfo.size(), 1u);
    EXPECT_EQ(read->muteAudio, 1);
    EXPECT_EQ(read->fileName, project->fileName);

    // The clip in each row and its record point at each other again.
    for (const auto *row : {&read->videoAViewsInfo, &read->videoBViewsInfo, &read->audioViewsInfo}) {
        for (const auto &record : *row) {
            auto clip = record->videoInfo();
            ASSERT_TRUE(clip);
            // The archive reader has to restore this back link to the very record that holds the
            // clip, not to an equal one. viewIndex was 3 when saved, so the 0 below shows that it
            // is left out of the archive.
            EXPECT_EQ(clip->timeAxisDataInfo.lock(), record);
            EXPECT_EQ(record->viewIndex, 0) << "not archived";
        }
    }
    // List entries and timeline clips stay separate objects.
    EXPECT_NE(read->videoData[0], read->videoAViewsInfo[0]->videoInfo());

    // Index 1 is the fixture's pass with n = 2, which gives x = 10 * 2 = 20 and volume 40 + 2 =
    // 42. It is also the only clip with a transition.
    auto clip = read->videoAViewsInfo[1]->videoInfo();
    EXPECT_EQ(clip->cropInfo->x, 20);
    EXPECT_EQ(clip->cropInfo->degrees, 90);
    ASSERT_EQ(clip->effectData.size(), 2u);
    EXPECT_EQ(clip->effectData[1]->effectID, 1044);
    EXPECT_EQ(clip->effectData[1]->image, testImage(1044));
    EXPECT_EQ(clip->audioInfo->volumeValue, 42);
    EXPECT_EQ(clip->audioInfo->fadeOutValue, 3);
    EXPECT_EQ(clip->color, QColor(200, 100, 50, 25));
    EXPECT_EQ(clip->fileInfo->frameWidth, 1280);
    EXPECT_EQ(read->videoAViewsInfo[1]->transitionTimeLen, 2.0f);
    EXPECT_EQ(read->videoAViewsInfo[1]->transitionID, 90003);
    EXPECT_EQ(read->videoBViewsInfo[0]->videoInfo()->inVideoW, 100);
    EXPECT_EQ(read->imageData[0]->nodeInfo->videoPath, "/media/photo.jpg");
    EXPECT_EQ(read->imageData[0]->image2, testImage(5).mirrored());

    auto caption = read->textViewsInfo[0]->textInfo();
    ASSERT_TRUE(caption);
    // The accented letters check that text outside ASCII survives the archive.
    EXPECT_EQ(caption->context, QString::fromUtf8("Hello \u00e9t\u00e9"));
    EXPECT_EQ(caption->font, (keyedarchive::ArchivedFont{"DejaVu Sans", 24.0}));
    EXPECT_EQ(caption->color, QColor(255, 0, 0, 200));
    EXPECT_EQ(caption->fontStyle, 5);
    // makeProject does set this link, so null here means it was dropped on saving or reading.
    // Unlike a video clip, a caption just read cannot lead to its record; start from the record
    // instead.
    EXPECT_FALSE(caption->timeAxisDataInfo.lock()) << "not archived";

    auto target = read->saveInfo[0];
    EXPECT_EQ(target->fileName, "Trip");
    EXPECT_EQ(target->splitTime, 2.5);
    ASSERT_TRUE(target->profileInfo);
    // The comparison is exact and 29.97 has no exact binary form, so rounding the rate on its way
    // through the file would fail here.
    EXPECT_EQ(target->profileInfo->videoFrameRate, 29.97);
    EXPECT_EQ(target->profileInfo->audioSampleRate, 44100);
}

// Takes three files through the Python script: a full project and an empty one, which it must
// accept, and a lone timeline record, which both the script and openProjectFile must refuse.
TEST(ProjectFile, PlistlibFindsTheClassesAndExactlyTheirKeys)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray output;
    const QString full = dir.filePath("full.QXProj");
    ASSERT_TRUE(saveProjectFile(*makeProject(), full));
    EXPECT_EQ(runChecker({full}, &output), 0) << output.constData();

    // Empty rows and no export target give empty arrays.
    const QString empty = dir.filePath("empty.QXProj");
    ASSERT_TRUE(saveProjectFile(CutDeskInfo(), empty));
    EXPECT_EQ(runChecker({empty, "--empty"}, &output), 0) << output.constData();
    auto read = openProjectFile(empty);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->saveInfo.empty());
    EXPECT_TRUE(read->videoAViewsInfo.empty());

    // A record payload is no project.
    QFile payload(dir.filePath("payload.QXProj"));
    ASSERT_TRUE(payload.open(QIODevice::WriteOnly));
    // The temporary project lives until the end of this statement, so the raw pointer stays valid
    // while objectToData uses it.
    payload.write(VRXtimeAxisDataInfo::objectToData(makeProject()->videoAViewsInfo[0].get()));
    // Closing flushes the buffered bytes. The script and openProjectFile open the file by name and
    // could otherwise find it short.
    payload.close();
    EXPECT_NE(runChecker({payload.fileName()}, &output), 0);
    EXPECT_FALSE(openProjectFile(payload.fileName()));
}

TEST(ProjectFile, SavingReplacesTheFileAtomically)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("p.QXProj");
    // The empty project goes first, so finding two clips afterwards proves that the second save
    // replaced the contents.
    ASSERT_TRUE(saveProjectFile(CutDeskInfo(), path));
    ASSERT_TRUE(saveProjectFile(*makeProject(), path));
    EXPECT_EQ(openProjectFile(path)->videoData.size(), 2u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"p.QXProj"}) << "nothing left aside";
    // A folder that cannot be written leaves no file and says so.
    EXPECT_FALSE(saveProjectFile(CutDeskInfo(), dir.filePath("missing/p.QXProj")));
    EXPECT_FALSE(saveProjectFile(CutDeskInfo(), ""));
    // A disk that fills up: FullDisk.SavesKeepThePreviousFileAndReportFailure.
    ASSERT_TRUE(openProjectFile(path));
    EXPECT_EQ(openProjectFile(path)->videoData.size(), 2u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"p.QXProj"}) << "nothing left aside";
}

// Long edits open whole, and every list's strings and images come back.
TEST(ProjectFile, LargeProjectsOpen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A clip brings at least a list entry, a timeline copy, an effect and a record, so 2000 clips
    // mean 8000 archived objects and more.
    for (int clips : {250, 2000}) {
        auto project = makeProjectOfClips(clips);
        const QString path = dir.filePath(QString("clips%1.QXProj").arg(clips));
        ASSERT_TRUE(saveProjectFile(*project, path));
        auto read = openProjectFile(path);
        ASSERT_TRUE(read) << clips << " clips";
        EXPECT_EQ(archiveOf(*read), archiveOf(*project)) << clips << " clips";
    }
}

// Decoded once: every use of a string of the archive shares its text.
TEST(ProjectFile, SharedStringsAreDecodedOnce)
{
    auto project = makeProjectOfClips(3);
    // Only the list entries get the common path. The timeline copies were made earlier and keep
    // their own paths, so the archive holds both shared and unshared strings.
    for (const auto &entry : project->videoData)
        entry->videoPath = QStringLiteral("/media/same.mp4");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("same.QXProj");
    ASSERT_TRUE(saveProjectFile(*project, path));
    auto read = openProjectFile(path);
    ASSERT_TRUE(read);
    // A reference avoids making another QString, and constData() below never detaches, so looking
    // at the buffers does not change how they are shared.
    const QString &first = read->videoData[0]->videoPath;
    EXPECT_EQ(first, "/media/same.mp4");
    // This compares addresses, not text: equal strings decoded separately would have different
    // buffers and fail.
    for (const auto &entry : read->videoData)
        EXPECT_EQ(entry->videoPath.constData(), first.constData());
}

// The record owns its clip, the clip only refers back: releasing the project
// releases both, and a clip kept alone sees that its record is gone.
TEST(ProjectFile, RecordsAndClipsNeitherLeakNorDangle)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("p.QXProj");
    ASSERT_TRUE(saveProjectFile(*makeProject(), path));
    // Weak pointers watch the objects without owning them. A shared_ptr here would keep them alive
    // and make the expiry checks fail.
    std::weak_ptr<VRXtimeAxisDataInfo> record;
    std::weak_ptr<VideoInfo> clip;
    std::shared_ptr<VideoInfo> kept;
    {
        // read is the sole owner of the project, so the end of this block releases everything
        // except what kept still holds.
        auto read = openProjectFile(path);
        ASSERT_TRUE(read);
        record = read->videoAViewsInfo[0];
        clip = read->videoAViewsInfo[0]->videoInfo();
        kept = read->audioViewsInfo[0]->videoInfo();
        EXPECT_FALSE(record.expired());
        EXPECT_TRUE(kept->timeAxisDataInfo.lock());
    }
    EXPECT_TRUE(record.expired());
    EXPECT_TRUE(clip.expired());
    // kept holds the clip alone. lock() returning null shows that the clip did not keep its record
    // alive and that the link can still be asked after the record has gone.
    EXPECT_FALSE(kept->timeAxisDataInfo.lock());
}

TEST(ProjectFile, DragPayloadsDecodeIntoNewObjects)
{
    auto project = makeProject();
    const auto &record = project->videoAViewsInfo[1];
    // The record is the root of this archive, with no project around it. Its clip travels along
    // through idTag.
    const QByteArray payload = VRXtimeAxisDataInfo::objectToData(record.get());
    auto copy = std::dynamic_pointer_cast<VRXtimeAxisDataInfo>(VRXtimeAxisDataInfo::DatatoObj(payload));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, record);
    EXPECT_EQ(archiveOf(*copy), archiveOf(*record));
    EXPECT_EQ(copy->viewIndex, 0);
    auto clip = copy->videoInfo();
    ASSERT_TRUE(clip);
    EXPECT_NE(clip, record->videoInfo());
    // The copy goes all the way down: effects are new objects too, so editing a dropped clip
    // cannot alter the one it was dragged from.
    EXPECT_NE(clip->effectData[0], record->videoInfo()->effectData[0]);
    // The back link must lead to the new record; pointing at the source record would tie the copy
    // to the original timeline.
    EXPECT_EQ(clip->timeAxisDataInfo.lock(), copy);
    // The generic helper reads the same payload.
    EXPECT_TRUE(std::dynamic_pointer_cast<VRXtimeAxisDataInfo>(CommonClass::DatatoObj(payload)));
    // Bytes that are no archive give a null pointer, so callers have to test the result.
    EXPECT_FALSE(VRXtimeAxisDataInfo::DatatoObj(QByteArray("x")));
}

// Each reading path in a process of its own (each case is its own CTest
// test), with nothing made known to the archive reader beforehand: opening a
// project or a drag payload depends on no earlier call.
struct ReadingPath {
    const char *name;
    bool payload;  // a timeline record (a drag payload) instead of a project
    // Both forms of the same archive are passed in, and a reader uses the one it needs:
    // openProjectFile takes the path, the DatatoObj functions take the bytes.
    std::function<keyedarchive::ArchivablePtr(const QString &path, const QByteArray &data)> read;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadingPath. Without it, failures would show the parameter as raw bytes.
void PrintTo(const ReadingPath &path, std::ostream *out)
{
    *out << path.name;
}

class FreshProcess : public ::testing::TestWithParam<ReadingPath> {};

TEST_P(FreshProcess, ReadsWithoutAnEarlierRegistration)
{
    // Other cases of this program register the classes: run alone.
    for (const char *name : {"CutDeskInfo", "VideoInfo", "VRXtimeAxisDataInfo", "ProductInfo"}) {
        // A single registered class is enough to spoil the case. The result is then taken from
        // PassesInAFreshProcess, and the return keeps the rest from running here.
        if (keyedarchive::isClassRegistered(name)) {
            EXPECT_TRUE(testsupport::PassesInAFreshProcess()) << name << " was registered";
            return;
        }
    }
    auto project = makeProject();
    // The cast gives both branches the same base type, so original refers to an object inside
    // project and makes no copy. It is valid only as long as project lives.
    const keyedarchive::Archivable &original =
        GetParam().payload ? static_cast<keyedarchive::Archivable &>(*project->videoAViewsInfo[1]) : *project;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("fresh.QXProj");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray data = keyedarchive::archivedDataWithRootObject(&original);
    // write() may return -1 or a smaller count, and a truncated file would look like a reader's
    // failure.
    ASSERT_EQ(file.write(data), data.size());
    file.close();
    // Checked again because building and archiving the project came in between. Had either
    // registered a class, the read below would prove nothing.
    for (const char *name : {"CutDeskInfo", "VideoInfo", "VRXtimeAxisDataInfo", "ProductInfo"})
        ASSERT_FALSE(keyedarchive::isClassRegistered(name)) << name << ": the process is not fresh";

    keyedarchive::ArchivablePtr read = GetParam().read(path, data);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->className(), original.className());
    EXPECT_EQ(archiveOf(*read), archiveOf(original));
}

// The flag has to match what the case is meant to read: RecordDatatoObj with false hands a whole
// project to the record class's reader. The last lambda turns the names into test name suffixes,
// so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    EveryReadingPath, FreshProcess,
    ::testing::Values(
        ReadingPath{"openProjectFile", false, [](const QString &path, const QByteArray &) { return openProjectFile(path); }},
        ReadingPath{"CommonClassDatatoObj", false,
                    [](const QString &, const QByteArray &data) { return CommonClass::DatatoObj(data); }},
        ReadingPath{"RecordDatatoObj", false,
                    [](const QString &, const QByteArray &data) { return VRXtimeAxisDataInfo::DatatoObj(data); }},
        ReadingPath{"PayloadCommonClassDatatoObj", true,
                    [](const QString &, const QByteArray &data) { return CommonClass::DatatoObj(data); }},
        ReadingPath{"PayloadRecordDatatoObj", true,
                    [](const QString &, const QByteArray &data) { return VRXtimeAxisDataInfo::DatatoObj(data); }}),
    [](const ::testing::TestParamInfo<ReadingPath> &info) { return std::string(info.param.name); });

}  // namespace
