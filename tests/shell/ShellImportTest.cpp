// Media import through the main controller over the fake engine: drops
// sorted by extension whatever list they land on, a folder taking only the
// list's files, duplicates, a file that does not decode and its alert,
// bookmarks, the progress sheet and the project's saved state.
#include "ShellFixture.h"

#include "FakeEngine.h"
#include "ImageInfo.h"
#include "MainFormAction.h"
#include "MediaImportRules.h"
#include "NoVideoFiles.h"
#include "VideoInfo.h"
#include "VRXPlainWidgets.h"
#include "VRXWindow.h"

#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>

namespace {

class ShellImportTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        fakeengine::FakeEngine::Instance().Reset();
        ASSERT_TRUE(QDir().mkpath(temp("media/folder/inner")));
        QSettings().clear();
        MainFormAction::setOpenPanel([this](QWidget *, const QString &start, const QStringList &types) {
            panelCalls_.push_back({start, types});
            return openAnswer_;
        });
    }
    void TearDown() override
    {
        MainFormAction::setOpenPanel({});
        ShellFixture::TearDown();
    }
    // A file the fake engine decodes (a clip when `width` > 0, else sound).
    QString media(const QString &name, int width = 640)
    {
        const QString path = file(name);
        DECODER_INFO info{};
        info.m_Duration = 3000000;
        info.m_bVideoStream = width > 0 ? 1 : 0;
        info.m_Width = width;
        info.m_Height = width * 9 / 16;
        info.m_AudioSteamCnt = 1;
        fakeengine::FakeEngine::Instance().SetMediaInfo(path.toStdString(), info);
        return path;
    }
    // A file the fake engine knows nothing of.
    QString file(const QString &name)
    {
        QFile out(temp("media/" + name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("data");
        return out.fileName();
    }
    QString picture(const QString &name)
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::green);
        EXPECT_TRUE(image.save(temp("media/" + name)));
        return temp("media/" + name);
    }
    std::vector<std::pair<QString, QStringList>> panelCalls_;
    QStringList openAnswer_;  // empty: the panel is cancelled

    static QStringList names(const std::vector<std::shared_ptr<VideoInfo>> &list)
    {
        QStringList out;
        for (const auto &entry : list)
            out << entry->videoName;
        return out;
    }
};

TEST_F(ShellImportTest, ADropSortsEveryFileByItsExtensionWhicheverListItLandsOn)
{
    MainController &c = start();
    c.setIsProjectSaved(true);
    QSignalSpy added(&c, &MainController::mediaAdded);
    const QStringList dropped{media("clip.mp4"), media("LOUD.MP4"), picture("still.png"),
                              media("song.mp3", 0), file("notes.txt"), file("loop.gif"), temp("media/gone.mp4")};
    c.addTableItemViewByPb(dropped, "AudioTableView");
    // Files no list takes are named in one alert, not dropped without a word.
    const QString unsupported = "There are 2 files:\nnotes.txt\nloop.gif\nunsupported";

    EXPECT_EQ(names(c.videosData()), QStringList({"clip.mp4", "LOUD.MP4"}));
    EXPECT_EQ(names(c.audioData()), QStringList({"song.mp3"}));
    ASSERT_EQ(c.imagesData().size(), 1u);
    EXPECT_EQ(c.imagesData()[0]->imageName, "still.png");
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].messageText, unsupported);
    alerts_.clear();
    // Dropped files are unsaved work: quitting now asks first.
    EXPECT_FALSE(c.isProjectSaved());
    QList<int> kinds;
    for (const QList<QVariant> &signal : added)
        kinds << signal[0].toInt();
    EXPECT_EQ(kinds, QList<int>({mediaimport::kVideo, mediaimport::kVideo, mediaimport::kPicture,
                                 mediaimport::kAudio}));
    // Thumbnails go to the thumbnail folder.
    EXPECT_TRUE(c.videosData()[0]->imageName.startsWith(c.thumbnailFolder() + "/clip"));

    // The same files again add nothing and change nothing; only the files no
    // list takes are named again.
    c.setIsProjectSaved(true);
    c.addTableItemViewByPb(dropped, "VideoTableView");
    EXPECT_EQ(c.videosData().size(), 2u);
    EXPECT_EQ(c.audioData().size(), 1u);
    EXPECT_EQ(c.imagesData().size(), 1u);
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].messageText, unsupported);
    EXPECT_TRUE(c.isProjectSaved());
}

TEST_F(ShellImportTest, AFolderGivesTheListOnlyItsOwnFilesDirectlyInside)
{
    MainController &c = start();
    media("folder/a.mp4");
    media("folder/b.mov");
    file("folder/readme.txt");
    picture("folder/still.png");
    media("folder/inner/deep.mp4");
    c.setSelectedButtonIndex(mediaimport::kVideo);
    c.addFileToView({temp("media/folder")});
    EXPECT_EQ(names(c.videosData()), QStringList({"a.mp4", "b.mov"}));
    EXPECT_TRUE(c.imagesData().empty());
    EXPECT_TRUE(alerts_.empty());
    EXPECT_FALSE(c.outlets().progressPanel->isVisible());
}

TEST_F(ShellImportTest, AFileThatDoesNotDecodeGetsItsOwnAlertAndTheRestGoOn)
{
    MainController &c = start();
    c.setSelectedButtonIndex(mediaimport::kVideo);
    answerAlerts({"OK"});
    c.addFileToView({file("broken.mp4"), media("good.mp4")});
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].messageText, "There is 1 file:\nbroken.mp4\n Decode failed");
    EXPECT_EQ(alerts_[0].informativeText, "");
    EXPECT_EQ(alerts_[0].buttons, QStringList({"OK"}));
    EXPECT_EQ(names(c.videosData()), QStringList({"good.mp4"}));
}

// A file typed into an open panel whose type no list takes (a WebP in the
// picture panel, which reads JPEG, PNG and BMP) is named as unsupported, as
// a dropped one is; a broken file of a type the list takes still did not
// decode.
TEST_F(ShellImportTest, AFileOfATypeNoListTakesIsUnsupportedNotUndecodable)
{
    MainController &c = start();
    const QString webp = QString::fromStdString(testsupport::MakeNoVideoFile(temp("media").toStdString(), "photo.webp"));
    ASSERT_FALSE(webp.isEmpty());
    const struct {
        QString path;
        const char *alert;
    } cases[] = {
        {webp, "There is 1 file:\nphoto.webp\nunsupported"},
        {file("broken.png"), "There is 1 file:\nbroken.png\n Decode failed"},
    };
    for (const auto &typed : cases) {
        SCOPED_TRACE(typed.alert);
        alerts_.clear();
        answerAlerts({"OK"});
        openAnswer_ = {typed.path};
        c.addImageFile();
        ASSERT_EQ(alerts_.size(), 1u);
        EXPECT_EQ(alerts_[0].messageText, typed.alert);
        EXPECT_TRUE(c.imagesData().empty());
    }
}

TEST_F(ShellImportTest, TheProgressSheetHangsOverTheMainWindow)
{
    MainController &c = start();
    QWidget *window = c.outlets().window;
    QWidget *panel = c.outlets().progressPanel;
    window->move(300, 200);
    bool seen = false;
    AlertPanel::setAnswerer([&](const AlertPanel::Alert &) {
        // The decode alert comes while the sheet is up.
        seen = true;
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(panel->isWindow());
        EXPECT_EQ(panel->parentWidget(), window);
        EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
        const QRect main = window->geometry(), sheet = panel->geometry();
        EXPECT_TRUE(main.contains(sheet.topLeft())) << sheet.x() << "," << sheet.y();
        EXPECT_LE(std::abs(sheet.center().x() - main.center().x()), 1);
        return 0;
    });
    c.setSelectedButtonIndex(mediaimport::kVideo);
    c.addFileToView({file("broken.mp4")});
    EXPECT_TRUE(seen);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(ShellImportTest, PathsKeepTheirBookmarksAndTheChosenListIsUsed)
{
    MainController &c = start();
    c.setSelectedButtonIndex(mediaimport::kAudio);
    c.addFileToViewByData({media("a.wav", 0), media("b.wav", 0)}, {"first", QByteArray()});
    ASSERT_EQ(c.audioData().size(), 2u);
    EXPECT_EQ(c.audioData()[0]->videoPathBM, "first");
    EXPECT_TRUE(c.audioData()[1]->videoPathBM.isEmpty());
    EXPECT_DOUBLE_EQ(c.audioData()[0]->audioInfo->audioTime, 3.0);

    // Without a chosen list nothing is imported.
    c.setSelectedButtonIndex(0);
    c.addFileToViewByData({media("c.wav", 0)}, {});
    EXPECT_EQ(c.audioData().size(), 2u);
}

TEST_F(ShellImportTest, EachOpenCommandFillsItsOwnListAndRemembersTheFolder)
{
    const QString movies = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + "/";
    const struct {
        const char *what;
        void (MainController::*command)();
        const QStringList *types;
        const char *key;
        int kind;
    } cases[] = {
        {"video", &MainController::addVideoFile, &mediaimport::videoTypes(), "videoPath", mediaimport::kVideo},
        {"audio", &MainController::addAudioFile, &mediaimport::audioTypes(), "audioPath", mediaimport::kAudio},
        {"picture", &MainController::addImageFile, &mediaimport::pictureTypes(), "imagePath", mediaimport::kPicture},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        MainController &c = start();
        c.setSelectedButtonIndex(mediaimport::kVideo);
        QSignalSpy added(&c, &MainController::mediaAdded);
        const QString first = media(QString("%1-a.any").arg(k.what));
        const QString second = media(QString("%1-b.any").arg(k.what));

        // The start seeds the key with the user's folder of that media.
        const QString seeded = QSettings().value(k.key).toString();
        EXPECT_FALSE(seeded.isEmpty());
        // Cancelled: nothing changes, the folder stays as it was.
        panelCalls_.clear();
        openAnswer_.clear();
        (c.*k.command)();
        ASSERT_EQ(panelCalls_.size(), 1u);
        EXPECT_EQ(panelCalls_[0].first, seeded);
        EXPECT_EQ(panelCalls_[0].second, *k.types);
        EXPECT_TRUE(c.isProjectSaved());
        EXPECT_EQ(QSettings().value(k.key).toString(), seeded);

        // Two files chosen: both go to the command's list.
        if (k.kind == mediaimport::kPicture) {
            openAnswer_ = {picture("p1.png"), picture("p2.jpg")};
        } else {
            openAnswer_ = {first, second};
        }
        (c.*k.command)();
        EXPECT_EQ(added.count(), 2);
        for (const QList<QVariant> &signal : added)
            EXPECT_EQ(signal[0].toInt(), k.kind);
        EXPECT_FALSE(c.isProjectSaved());
        EXPECT_EQ(c.selectedButtonIndex(), mediaimport::kVideo);
        EXPECT_EQ(QSettings().value(k.key).toString(), temp("media"));
        // The next panel starts in the remembered folder.
        (c.*k.command)();
        EXPECT_EQ(panelCalls_.back().first, temp("media"));
        // Without a remembered folder it starts in the user's Movies folder.
        QSettings().remove(k.key);
        EXPECT_EQ(MainFormAction::startFolder(k.key), movies);
    }
}

}  // namespace
