// One file at a time into the lists, probed by the real engine through the
// bridge: a clip with its thumbnail, the same clip named in capitals, a
// sound, a picture, and files that do not decode; and drops through the
// editor (a full-HD picture, a 1 500-byte sound, a broken clip's alert, a
// clip's crop aspect shown).
#include "MediaImporter.h"
#include "FixtureFile.h"

#include "ShellFixture.h"

#include "InfoTable.h"
#include "TableItemView.h"
#include "TableView.h"
#include "UIRegistries.h"
#include "VRXCombobox.h"

#include "ImageInfo.h"
#include "MediaImportRules.h"
#include "MediaValueObjects.h"
#include "PlayVideo.h"
#include "TestApplication.h"
#include "TestSupport.h"
#include "VideoInfo.h"
#include "VRXtimeAxisDataInfo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Result = MediaImporter::Result;
using namespace mediaimport;

TEST(MediaImportEngineTest, TheEnginesProbeFillsTheListsAndRefusesWhatItCannotDecode)
{
    TestApplication<QApplication> app;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(fixture("clip.mp4"), dir.filePath("LOUD.MP4")));
    QFile text(dir.filePath("notes.mp4"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a clip");
    text.close();

    PlayVideo bridge;
    std::vector<std::shared_ptr<VideoInfo>> videos, audio;
    std::vector<std::shared_ptr<ImageInfo>> images;
    MediaImporter importer(videos, images, audio, MediaImporter::engineProbe(bridge), dir.path());

    ASSERT_EQ(importer.importFile(fixture("clip.mp4"), {}, kVideo), Result::Added);
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_EQ(videos[0]->fileInfo->frameWidth, 320);
    EXPECT_EQ(videos[0]->fileInfo->frameHeight, 240);
    EXPECT_NEAR(videos[0]->videoTime, 6.0, 0.1);
    EXPECT_EQ(videos[0]->fileInfo->videoStream, 1);
    EXPECT_EQ(std::fmod(videos[0]->videoSize, 1024.0), 0.0);
    EXPECT_TRUE(QFileInfo(videos[0]->imageName).isFile()) << videos[0]->imageName.toStdString();

    const QString loud = dir.filePath("LOUD.MP4");
    ASSERT_EQ(kindOfPath(loud), kVideo);
    EXPECT_EQ(importer.importFile(loud, {}, kindOfPath(loud)), Result::Added);

    ASSERT_EQ(importer.importFile(fixture("tone.wav"), {}, kAudio), Result::Added);
    ASSERT_EQ(audio.size(), 1u);
    EXPECT_NEAR(audio[0]->audioInfo->audioTime, 4.0, 0.1);
    EXPECT_EQ(audio[0]->fileInfo->audioStream, 1);
    EXPECT_EQ(audio[0]->fileInfo->videoStream, 0);

    ASSERT_EQ(importer.importFile(fixture("wide.png"), {}, kPicture), Result::Added);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->nodeInfo->fileInfo->frameWidth, 400);
    EXPECT_EQ(images[0]->nodeInfo->fileInfo->frameHeight, 200);

    EXPECT_EQ(importer.importFile(dir.filePath("notes.mp4"), {}, kVideo), Result::DecodeFailed);
    EXPECT_EQ(importer.importFile(dir.filePath("missing.wav"), {}, kAudio), Result::DecodeFailed);
    EXPECT_EQ(videos.size(), 2u);
    EXPECT_EQ(audio.size(), 1u);
}

// Thumbnails in the folder, counted: importing a full-HD source again and
// again (as deleting and importing it, or opening a project holding it, do)
// leaves one thumbnail, a PNG scaled to fit 768 x 768; another source adds
// one more.
TEST(MediaImportEngineTest, OneSmallThumbnailPerSourceHoweverOftenItIsImported)
{
    TestApplication<QApplication> app;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PlayVideo bridge;
    std::vector<std::shared_ptr<VideoInfo>> videos, audio;
    std::vector<std::shared_ptr<ImageInfo>> images;
    MediaImporter importer(videos, images, audio, MediaImporter::engineProbe(bridge), dir.path());
    const QString hd = fixture("full.png");
    for (int n = 0; n < 5; ++n) {
        videos.clear();
        ASSERT_EQ(importer.importFile(hd, {}, kVideo), Result::Added);
    }
    QStringList files = QDir(dir.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(' ').toStdString();
    EXPECT_EQ(videos[0]->imageName, dir.filePath(files[0]));
    const QImage thumbnail(videos[0]->imageName);
    EXPECT_EQ(thumbnail.size(), QSize(768, 432));
    EXPECT_LT(QFileInfo(videos[0]->imageName).size(), 256 * 1024);

    ASSERT_EQ(importer.importFile(fixture("clip.mp4"), {}, kVideo), Result::Added);
    files = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_EQ(files.size(), 2);
}

}  // namespace

namespace {

// The same through the editor: files dropped on a list, probed by the real
// engine, with the alert of a file that does not decode.
using ShellEngineImportTest = ShellFixture;

TEST_F(ShellEngineImportTest, DropsThroughTheEditorFillTheListsAndAlertOnAClipThatDoesNotDecode)
{
    MainController &c = start();
    const QString broken = temp("broken.mp4");
    QFile text(broken);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a clip");
    text.close();
    answerAlerts({"OK"});
    c.addTableItemViewByPb(QStringList{fixture("full.png"), fixture("small1500.wav"), broken, fixture("clip.mp4")},
                           c.mediaList(kAudio));

    ASSERT_EQ(c.imagesData().size(), 1u);
    const auto &picture = c.imagesData()[0];
    EXPECT_EQ(picture->nodeInfo->fileInfo->frameWidth, 1920);
    EXPECT_EQ(picture->nodeInfo->fileInfo->frameHeight, 1080);
    EXPECT_EQ(picture->nodeInfo->videoTime, 30.0);
    EXPECT_EQ(picture->image.size(), QSize(400, 300));
    EXPECT_EQ(picture->image2.size(), QSize(400, 300));
    EXPECT_EQ(c.mediaList(kPicture)->getItemCount(), 1);

    ASSERT_EQ(c.audioData().size(), 1u);
    EXPECT_EQ(QFileInfo(fixture("small1500.wav")).size(), 1500);
    EXPECT_EQ(c.audioData()[0]->audioInfo->audioSize, 1024.0);
    EXPECT_EQ(c.audioData()[0]->videoSize, 1024.0);
    EXPECT_EQ(c.mediaList(kAudio)->getItemCount(), 1);

    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].messageText, "There is 1 file:\nbroken.mp4\n Decode failed");
    EXPECT_EQ(alerts_[0].informativeText, "");
    EXPECT_EQ(alerts_[0].buttons, QStringList{"OK"});

    // The import goes on after the alert; a clip with crop aspect 2 selects
    // the aspect entry whose value is "2".
    ASSERT_EQ(c.videosData().size(), 1u);
    const auto clip = c.videosData()[0];
    clip->cropInfo->aspect = 2;
    c.initVideoInfo(clip);
    const InfoTablePtr table = UIInfoDB::getInstance().getTable(MainController::kAspectTable);
    ASSERT_NE(table, nullptr);
    const VRXInfoPtr selected = table->getInfoByIndex(c.outlets().aspectCombobox->indexOfSelectedItem());
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->valueText(), "2");
    EXPECT_EQ(c.outlets().aspectCombobox->currentText(), "4:3");
}


// Every clip's cell has a picture, so every clip can be dragged to the
// timeline (a cell without one starts no drag): a clip whose pictures are
// too large to decode (16000 x 16000) and one whose thumbnail is gone since
// it was imported each show a plain picture of their proportions, and the
// drag carries it to the timeline.
TEST_F(ShellEngineImportTest, EveryClipCanBeDraggedToTheTimeline)
{
    MainController &c = start();
    c.addTableItemViewByPb(QStringList{fixture("huge.mkv"), fixture("clip.mp4")}, c.mediaList(kVideo));
    EXPECT_TRUE(alerts_.empty());
    ASSERT_EQ(c.videosData().size(), 2u);
    EXPECT_EQ(c.videosData()[0]->fileInfo->frameWidth, 16000);
    EXPECT_EQ(c.videosData()[0]->fileInfo->frameHeight, 16000);
    ASSERT_TRUE(QFile::remove(c.videosData()[1]->imageName));

    const struct {
        const char *what;
        QSize picture;
    } cases[] = {{"16000 x 16000", {300, 300}}, {"its thumbnail removed", {400, 300}}};
    c.setSelectedButtonIndex(kVideo);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        TableItemView *cell = c.mediaList(kVideo)->subViewArray().at(qsizetype(i));
        ASSERT_EQ(cell->nodeInfo(), c.videosData()[i]);
        c.reloadTableListData(cell, cell->nodeInfo());
        const QImage picture = cell->getDragImage();
        EXPECT_EQ(picture.size(), cases[i].picture) << "the picture a drag starts with";
        QMimeData data;
        c.initTableViewPB(&data, cell);
        const auto record = std::dynamic_pointer_cast<VRXtimeAxisDataInfo>(
            VRXtimeAxisDataInfo::DatatoObj(data.data("VRXtime_Video_pbtype")));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->image.size(), cases[i].picture);
    }
}

}  // namespace
