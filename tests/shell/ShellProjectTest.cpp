// Project files through the main window's commands, over the fake engine:
// the File menu's items, save and save as with their panel and replace
// question, failed writes that change nothing (a "folder" that is a regular
// file, a rewrite cut short by the file size limit), opening with unsaved
// changes, broken files that leave the editor as it was, and the rebuild's
// media files: each path probed once off the main thread while the window
// answers, probes kept in the project reused for unchanged files, files
// that fail or are no regular files named, moved files named in the refusal.
#include "ShellFixture.h"

#include "CutDeskInfo.h"
#include "FakeEngine.h"
#include "MainFormAction.h"
#include "MediaImportRules.h"
#include "MediaProbeCache.h"
#include "PlayVideo.h"
#include "TableItemView.h"
#include "TableView.h"
#include "TextInfo.h"
#include "TimeAxisUndo.h"
#include "TransitionItemView.h"
#include "TransitionListView.h"
#include "VRXtimeAxisView.h"
#include "VRXtimeImageView.h"
#include "VRXtimeParentView.h"
#include "TestSupport.h"
#include "VRXPlainWidgets.h"
#include "VRXtimeAxisDataInfo.h"
#include "VideoInfo.h"

#include <QFileInfo>
#include <QMenu>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QUndoStack>

#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <map>
#include <csignal>
#include <mutex>
#include <thread>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utime.h>

namespace {

class ShellProjectTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        fakeengine::FakeEngine::Instance().Reset();
        MainController::setOpenPanelAnswerer([this](const QStringList &types) {
            openTypes_ = types;
            return openAnswer_;
        });
    }
    void TearDown() override
    {
        MainController::setOpenPanelAnswerer({});
        ShellFixture::TearDown();
    }

    // A file with some bytes at name in the temporary folder.
    QString file(const QString &name, const QByteArray &bytes = "data")
    {
        QFile out(temp(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return temp(name);
    }
    static QByteArray bytesOf(const QString &path)
    {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    // A list entry for the video list, not probed.
    static std::shared_ptr<VideoInfo> entry(const QString &path)
    {
        auto clip = std::make_shared<VideoInfo>();
        clip->videoPath = path;
        return clip;
    }
    // The fake engine probes each of these files as a 6 s clip with sound.
    static void probeAsSixSecondClips(std::initializer_list<QString> paths)
    {
        DECODER_INFO info{};
        info.m_Duration = 6000000;
        info.m_bVideoStream = 1;
        info.m_Width = 320;
        info.m_Height = 240;
        info.m_AudioSteamCnt = 1;
        for (const QString &path : paths)
            fakeengine::FakeEngine::Instance().SetMediaInfo(path.toStdString(), info);
    }
    // A timeline record of a 6 s clip at path starting at start.
    static std::shared_ptr<VRXtimeAxisDataInfo> sixSecondRecord(const QString &path, int type, float start)
    {
        auto r = std::make_shared<VRXtimeAxisDataInfo>();
        r->type = type;
        r->idTag = entry(path);
        r->videoLen = 6;
        r->currStartTime = start;
        r->currTimeLen = r->endTime = 6;
        return r;
    }
    // A project file whose main row holds first at 0 s and second at 6 s
    // (both in the video list).
    QString projectOfTwoClips(const QString &name, const QString &first, const QString &second)
    {
        CutDeskInfo project;
        project.videoData = {entry(first), entry(second)};
        project.videoAViewsInfo = {sixSecondRecord(first, VRXtimeAxisDataInfo::kVideo, 0),
                                   sixSecondRecord(second, VRXtimeAxisDataInfo::kVideo, 6)};
        const QString path = temp(name);
        EXPECT_TRUE(saveProjectFile(project, path));
        return path;
    }
    // A project file whose overlay row holds one clip at clipPath.
    QString projectWithOverlay(const QString &name, const QString &clipPath)
    {
        CutDeskInfo project;
        auto record = std::make_shared<VRXtimeAxisDataInfo>();
        record->type = VRXtimeAxisDataInfo::kVideo;
        record->idTag = entry(clipPath);
        project.videoBViewsInfo.push_back(record);
        EXPECT_TRUE(saveProjectFile(project, temp(name)));
        return temp(name);
    }

    // A project file whose main row holds `clips` clips taking the files in
    // turn, each file also once in the video list.
    QString projectOfClips(const QString &name, const QStringList &files, int clips)
    {
        CutDeskInfo project;
        for (const QString &path : files)
            project.videoData.push_back(entry(path));
        for (int i = 0; i < clips; ++i)
            project.videoAViewsInfo.push_back(
                sixSecondRecord(files[i % files.size()], VRXtimeAxisDataInfo::kVideo, 6.f * i));
        const QString path = temp(name);
        EXPECT_TRUE(saveProjectFile(project, path));
        return path;
    }
    // Opens the project through the File menu's command and waits until it
    // is the editor's project.
    void openAndWait(MainController &c, const QString &path)
    {
        openAnswer_ = path;
        c.openProjectClick();
        EXPECT_TRUE(testsupport::WaitUntil(20000, [&] {
            QCoreApplication::processEvents();
            return c.projectName() == path && !c.isAddProject();
        }));
    }
    static std::vector<fakeengine::Call> probes()
    {
        return fakeengine::FakeEngine::Instance().Calls("CutEngine_GetMediaInfo");
    }
    // The fake engine's probes write the thumbnail asked for, as "ffdec"
    // does, and note the thread they ran on.
    void probesWriteThumbnails()
    {
        fakeengine::FakeEngine::Instance().SetHook([this](const fakeengine::Call &call) {
            if (call.name != "CutEngine_GetMediaInfo")
                return;
            {
                std::lock_guard hold(probeThreadsLock_);
                probeThreads_.push_back(QThread::currentThread());
            }
            const QString thumbnail = QString::fromStdString(call.Text(1));
            if (!thumbnail.isEmpty()) {
                QFile out(thumbnail);
                if (out.open(QIODevice::WriteOnly))
                    out.write("BM");
            }
        });
    }

    QStringList openTypes_;
    QString openAnswer_;  // "": the open panel is cancelled
    std::mutex probeThreadsLock_;
    std::vector<QThread *> probeThreads_;
};

TEST_F(ShellProjectTest, TheFileMenuHoldsTheThreeProjectCommandsNamedWithTheirKeys)
{
    MainController &c = start();
    const MainWindow &w = c.outlets();
    const struct {
        VRXMenuItem *item;
        const char *name;
        const char *text;
        QKeySequence keys;
    } items[] = {
        {w.openProjectMenuItem, "winMain.openProjectMenuItem", "Open Project\u2026", QKeySequence("Ctrl+O")},
        {w.saveProjectMenuItem, "winMain.saveProjectMenuItem", "Save Project", QKeySequence("Ctrl+S")},
        {w.saveAsProjectMenuItem, "winMain.saveAsProjectMenuItem", "Save Project As\u2026",
         QKeySequence("Ctrl+Shift+S")},
    };
    for (const auto &k : items) {
        SCOPED_TRACE(k.name);
        ASSERT_NE(k.item, nullptr);
        EXPECT_EQ(k.item->objectName(), k.name);
        EXPECT_EQ(k.item->text(), QString::fromUtf8(k.text));
        EXPECT_EQ(k.item->shortcut(), k.keys);
        EXPECT_TRUE(w.fileMenu->actions().contains(k.item));
    }

    // The menu item runs the command (after the menu is done).
    panelAnswer_ = temp("menu");
    w.saveProjectMenuItem->trigger();
    EXPECT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] {
        QCoreApplication::processEvents();
        return QFileInfo::exists(temp("menu.QXProj"));
    }));
    EXPECT_EQ(c.projectName(), temp("menu.QXProj"));
}

TEST_F(ShellProjectTest, SaveAndSaveAsAskForAFileOnlyWhenTheyMustAndConfirmAReplacement)
{
    const struct Case {
        const char *what;
        bool saveAs;
        QString current;         // projectName before; relative, "" none
        bool currentExists;
        QString panel;           // chosen in the panel; null: cancelled
        QStringList answers;     // to the replace question
        bool panelShown;
        bool asked;
        QString written;         // file then holding the new project; "" none
        QString nameAfter;
    } cases[] = {
        {"save, no name, panel cancelled", false, "", false, {}, {}, true, false, "", ""},
        {"save, no name, a name without extension", false, "", false, "a", {}, true, false, "a.QXProj", "a.QXProj"},
        {"save with a name writes there", false, "b.QXProj", true, {}, {}, false, false, "b.QXProj", "b.QXProj"},
        {"save as, cancelled", true, "c.QXProj", true, {}, {}, true, false, "", "c.QXProj"},
        {"save as, a new name", true, "", false, "d", {}, true, false, "d.QXProj", "d.QXProj"},
        {"save as onto the current path, Cancel", true, "e.QXProj", false, "e.QXProj", {"Cancel"}, true, true, "",
         "e.QXProj"},
        {"save as onto the current path, OK", true, "f.QXProj", true, "f", {"OK"}, true, true, "f.QXProj",
         "f.QXProj"},
        {"save as onto another file, Cancel", true, "", false, "g.QXProj", {"Cancel"}, true, true, "", ""},
        {"save as, another case of the extension", true, "", false, "h.qxproj", {}, true, false, "h.qxproj.QXProj",
         "h.qxproj.QXProj"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        MainController &c = start();
        const QByteArray before = "the earlier bytes";
        if (k.currentExists)
            file(k.current, before);
        if (QString(k.what).contains("another file"))
            file(k.panel, before);
        c.setProjectName(k.current.isEmpty() ? QString() : temp(k.current));
        c.setIsProjectSaved(false);
        c.videosData().push_back(entry(temp("clip.mp4")));
        alerts_.clear();
        panelStarts_.clear();
        answerAlerts(k.answers);
        panelAnswer_ = k.panel.isNull() ? QString() : temp(k.panel);

        k.saveAs ? c.saveAsClick() : c.saveClick();

        EXPECT_EQ(panelStarts_.size(), k.panelShown ? 1 : 0);
        ASSERT_EQ(alerts_.size(), k.asked ? 1u : 0u);
        if (k.asked) {
            EXPECT_EQ(alerts_[0].messageText, "Information:");
            EXPECT_EQ(alerts_[0].informativeText, "Project with the same name alredy exists. Replace it?");
            EXPECT_EQ(alerts_[0].buttons, QStringList({"OK", "Cancel"}));
        }
        EXPECT_EQ(c.projectName(), k.nameAfter.isEmpty() ? QString() : temp(k.nameAfter));
        EXPECT_EQ(c.isProjectSaved(), !k.written.isEmpty());
        if (!k.written.isEmpty()) {
            const auto project = openProjectFile(temp(k.written));
            ASSERT_NE(project, nullptr);
            ASSERT_EQ(project->videoData.size(), 1u);
            EXPECT_EQ(project->videoData[0]->videoPath, temp("clip.mp4"));
        } else {
            // Nothing new was written; an earlier file keeps its bytes.
            const QStringList written = QDir(temp("")).entryList({"*.QXProj"}, QDir::Files);
            for (const QString &name : written)
                EXPECT_EQ(bytesOf(temp(name)), before) << name.toStdString();
        }
        for (const QString &name : QDir(temp("")).entryList({"*.QXProj", "*.qxproj"}, QDir::Files))
            QFile::remove(temp(name));
    }
}

TEST_F(ShellProjectTest, ASaveIntoAFolderThatIsAFileSaysSoAndKeepsTheChangesUnsaved)
{
    file("notafolder");
    for (const bool saveAs : {false, true}) {
        SCOPED_TRACE(saveAs ? "save as" : "save");
        MainController &c = start();
        c.setIsProjectSaved(false);
        alerts_.clear();
        panelAnswer_ = temp("notafolder/proj");
        saveAs ? c.saveAsClick() : c.saveClick();

        ASSERT_EQ(alerts_.size(), 1u);
        EXPECT_TRUE(alerts_[0].informativeText.contains(temp("notafolder/proj.QXProj")))
            << alerts_[0].informativeText.toStdString();
        EXPECT_FALSE(c.isProjectSaved());
        EXPECT_TRUE(c.projectName().isEmpty());

        // A quit asks again, and "Cancel" keeps the editor.
        answerAlerts({"Cancel"});
        EXPECT_FALSE(c.applicationShouldTerminate());
        ASSERT_EQ(alerts_.size(), 2u);
        EXPECT_EQ(alerts_[1].informativeText, "Do you want to save changes to the project ?");
    }
}

TEST_F(ShellProjectTest, ARewriteCutShortByTheFileSizeLimitLeavesThePreviousFileByteForByte)
{
    MainController &c = start();
    const QString path = temp("kept.QXProj");
    c.setProjectName(path);
    c.saveClick();
    const QByteArray before = bytesOf(path);
    ASSERT_FALSE(before.isEmpty());

    // The new project is far larger than the limit the rewrite meets.
    for (int i = 0; i < 200; ++i)
        c.videosData().push_back(entry(temp(QStringLiteral("clip-%1-with-a-long-name.mp4").arg(i))));
    c.setIsProjectSaved(false);
    alerts_.clear();
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = old;
    limited.rlim_cur = rlim_t(before.size() + 64);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    c.saveClick();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_TRUE(alerts_[0].informativeText.contains(path));
    EXPECT_FALSE(c.isProjectSaved());
    EXPECT_EQ(c.projectName(), path);
    EXPECT_EQ(bytesOf(path), before);
    const auto project = openProjectFile(path);
    ASSERT_NE(project, nullptr);
    EXPECT_TRUE(project->videoData.empty());
    // No half-written file is left beside it.
    EXPECT_EQ(QDir(temp("")).entryList({"kept*"}, QDir::Files), QStringList{"kept.QXProj"});
}

TEST_F(ShellProjectTest, OpeningTheOpenProjectOnlySaysSo)
{
    MainController &c = start();
    c.setProjectName(temp("open.QXProj"));
    c.videosData().push_back(entry(temp("clip.mp4")));
    openAnswer_ = temp("open.QXProj");
    c.openProjectClick();
    EXPECT_EQ(openTypes_, QStringList({"QXProj", "qxproj", "qxProj"}));
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].messageText, "Information:");
    EXPECT_EQ(alerts_[0].informativeText, "Project has been opened");
    EXPECT_EQ(alerts_[0].buttons, QStringList{"OK"});
    EXPECT_EQ(c.videosData().size(), 1u);

    // A cancelled panel does nothing at all.
    alerts_.clear();
    openAnswer_ = "";
    c.openProjectClick();
    EXPECT_TRUE(alerts_.empty());
}

TEST_F(ShellProjectTest, ABrokenFileGetsOneAlertAndLeavesTheEditorAsItWas)
{
    QByteArray random(4096, '\0');
    QRandomGenerator generator(7);
    for (char &byte : random)
        byte = char(generator.bounded(256));
    CutDeskInfo whole;
    whole.videoData.push_back(entry(file("clip.mp4")));
    const QByteArray archived = keyedarchive::archivedDataWithRootObject(&whole);
    QByteArray misspelt = archived;
    misspelt.replace("videoAViewsInfo", "videoAViewsInfp");
    auto payload = std::make_shared<VRXtimeAxisDataInfo>();
    payload->idTag = entry(temp("clip.mp4"));
    const QString broken = QStringLiteral("Project error! The project has been broken!");
    const struct {
        const char *what;
        QString path;
        QString damage;  // said below the alert's text; "" nothing
    } cases[] = {
        {"a project whose main row's key is misspelt", file("misspelt.QXProj", misspelt),
         QStringLiteral("The main video row (videoAViewsInfo) is missing, and the file holds the unknown key "
                        "\u201cvideoAViewsInfp\u201d in its place.")},
        {"an empty file", file("empty.QXProj", "")},
        {"random bytes", file("random.QXProj", random)},
        {"a truncated project", file("cut.QXProj", archived.left(archived.size() / 2))},
        {"a drag payload's archive", file("payload.QXProj", VRXtimeAxisDataInfo::objectToData(payload.get()))},
        {"a video file", file("movie.mp4", "\x00\x00\x00\x18" "ftypmp42")},
        {"a missing file", temp("missing.QXProj")},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        MainController &c = start();
        c.setProjectName(temp("current.QXProj"));
        c.videosData().push_back(entry(temp("clip.mp4")));
        alerts_.clear();
        openAnswer_ = k.path;
        c.openProjectClick();
        QCoreApplication::processEvents();

        ASSERT_EQ(alerts_.size(), 1u);
        EXPECT_EQ(alerts_[0].messageText, "Information:");
        EXPECT_EQ(alerts_[0].informativeText, k.damage.isEmpty() ? broken : broken + "\n\n" + k.damage);
        EXPECT_EQ(alerts_[0].buttons, QStringList{"OK"});
        EXPECT_EQ(c.videosData().size(), 1u);
        EXPECT_EQ(c.projectName(), temp("current.QXProj"));
        EXPECT_TRUE(c.outlets().backView1->isHidden());
    }
}

TEST_F(ShellProjectTest, OpeningWithUnsavedChangesAsksFirst)
{
    const QString other = temp("other.QXProj");
    ASSERT_TRUE(saveProjectFile(CutDeskInfo(), other));
    const struct {
        const char *what;
        QStringList answers;
        QString panel;  // the save panel's answer for "OK"
        bool opens;
    } cases[] = {
        {"Cancel keeps everything", {"Cancel"}, {}, false},
        {"OK with the save panel cancelled", {"OK"}, {}, false},
        {"OK and saved", {"OK"}, "saved", true},
        {"NO discards", {"NO"}, {}, true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        MainController &c = start();
        c.videosData().push_back(entry(temp("clip.mp4")));
        c.setIsProjectSaved(false);
        alerts_.clear();
        answerAlerts(k.answers);
        panelAnswer_ = k.panel.isNull() ? QString() : temp(k.panel);
        openAnswer_ = other;
        c.openProjectClick();

        ASSERT_GE(alerts_.size(), 1u);
        EXPECT_EQ(alerts_[0].informativeText, "Do you want to save changes to the project ?");
        EXPECT_EQ(c.videosData().empty(), k.opens);
        if (!k.panel.isNull()) {
            EXPECT_NE(openProjectFile(temp(k.panel + ".QXProj")), nullptr);
        }
        if (k.opens) {
            EXPECT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] {
                QCoreApplication::processEvents();
                return c.projectName() == other;
            }));
        } else {
            EXPECT_NE(c.projectName(), other);
        }
    }
}

TEST_F(ShellProjectTest, AnEmptyProjectOpensToAnEmptyEditor)
{
    MainController &c = start();
    const QString path = temp("empty.QXProj");
    ASSERT_TRUE(saveProjectFile(CutDeskInfo(), path));
    c.videosData().push_back(entry(temp("clip.mp4")));
    openAnswer_ = path;
    c.openProjectClick();
    ASSERT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] {
        QCoreApplication::processEvents();
        return c.projectName() == path;
    }));
    EXPECT_TRUE(alerts_.empty());
    EXPECT_TRUE(c.videosData().empty());
    EXPECT_TRUE(c.imagesData().empty());
    EXPECT_TRUE(c.audioData().empty());
    EXPECT_TRUE(c.outlets().backView1->isHidden());
    EXPECT_TRUE(c.isProjectSaved());
}

TEST_F(ShellProjectTest, OpeningRebuildsListsRowsExportTargetAndMuteInANewEngineProject)
{
    // Files the fake engine probes as 6 s clips; the list-only one is
    // deleted before opening.
    const QString main = file("main.mp4"), overlay = file("overlay.mp4"), listOnly = file("listonly.mp4");
    probeAsSixSecondClips({main, overlay});  // a deleted file does not probe

    CutDeskInfo project;
    project.videoData = {entry(main), entry(listOnly)};
    const auto record = [](const QString &path, int type, float start) {
        auto r = sixSecondRecord(path, type, start);
        r->transitionInstanceID = 42;  // from the engine project it was saved in
        return r;
    };
    project.videoAViewsInfo = {record(main, VRXtimeAxisDataInfo::kVideo, 0)};
    project.videoBViewsInfo = {record(overlay, VRXtimeAxisDataInfo::kVideo, 1)};
    auto caption = std::make_shared<VRXtimeAxisDataInfo>();
    caption->type = VRXtimeAxisDataInfo::kText;
    auto text = std::make_shared<TextInfo>();  // a caption refers to no file
    text->effectID = 1;
    caption->idTag = text;
    project.textViewsInfo = {caption};
    project.saveInfo = {std::make_shared<SaveInfo>()};
    project.saveInfo[0]->fileName = "Holiday";
    project.muteAudio = 1;
    const QString path = temp("full.QXProj");
    ASSERT_TRUE(saveProjectFile(project, path));
    ASSERT_TRUE(QFile::remove(listOnly));

    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    PlayVideo *before = c.timeAxisAction();
    fakeengine::FakeEngine::Instance().ClearCalls();
    openAnswer_ = path;
    c.openProjectClick();
    ASSERT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] {
        QCoreApplication::processEvents();
        return c.projectName() == path;
    }));

    // The deleted list file: its decode alert, and the project opens without it.
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_TRUE(alerts_[0].messageText.contains("listonly.mp4")) << alerts_[0].messageText.toStdString();
    ASSERT_EQ(c.videosData().size(), 1u);
    EXPECT_EQ(c.videosData()[0]->videoPath, main);
    EXPECT_NE(c.timeAxisAction(), nullptr);
    (void)before;  // the old bridge is gone; its address may be reused

    VRXtimeParentView *timeline = c.timeParentView();
    const struct {
        const char *row;
        size_t items;
    } rows[] = {{"AxisVideo", 1}, {"AxisVideoB", 1}, {"AxisText", 1}, {"AxisAudio", 0}};
    for (const auto &k : rows) {
        SCOPED_TRACE(k.row);
        ASSERT_NE(timeline->getTimeViewByID(k.row), nullptr);
        EXPECT_EQ(timeline->getTimeViewByID(k.row)->getSubView().size(), k.items);
    }
    EXPECT_EQ(fakeengine::FakeEngine::Instance().Calls("CutEngine_AddVideo").size(), 2u);
    const auto mainRecord = timeline->getTimeViewByID("AxisVideo")->getViewData().front();
    EXPECT_EQ(mainRecord->videoInfo()->imageName, c.videosData()[0]->imageName);
    EXPECT_EQ(c.settingFormController()->saveInfo()->fileName, "Holiday");
    EXPECT_EQ(c.timeAxisAction()->getTimeLineMute(), 1);
    EXPECT_TRUE(w.audioCheckView->isHidden());
    EXPECT_FALSE(w.audioCheckView2->isHidden());
    EXPECT_TRUE(w.backView1->isHidden());
    EXPECT_FALSE(w.window->undoManager()->canUndo());
    EXPECT_EQ(c.selectedButtonIndex(), 1);
    EXPECT_TRUE(c.isProjectSaved());
}

TEST_F(ShellProjectTest, AFileHandedOverAtLaunchOpensThroughTheCheckedLoad)
{
    const QString project = temp("handed.QXProj");
    ASSERT_TRUE(saveProjectFile(CutDeskInfo(), project));
    const QString video = file("movie.mp4", "\x00\x00\x00\x18" "ftypmp42");
    const struct {
        const char *what;
        bool byLauncher;
        QStringList paths;
        bool unsaved;
        QStringList answers;
        bool opens;
        QString alert;  // the only alert's text; "" none
    } cases[] = {
        {"a project", false, {project, video}, false, {}, true, ""},
        {"nothing", false, {}, false, {}, false, ""},
        {"started by the launcher", true, {project}, false, {}, false, ""},
        {"a video file", false, {video}, false, {}, false, "Project error! The project has been broken!"},
        {"unsaved changes kept by Cancel", false, {project}, true, {"Cancel"}, false,
         "Do you want to save changes to the project ?"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        SuiteLaunchArguments arguments;
        if (k.byLauncher)
            arguments = {"/suite/CutDeskSuite", "/suite/info"};
        MainController &c = start(arguments);
        c.setProjectName(temp("current.QXProj"));
        c.videosData().push_back(entry(temp("clip.mp4")));
        c.setIsProjectSaved(!k.unsaved);
        alerts_.clear();
        answerAlerts(k.answers);
        const bool answered = c.application_openFiles(k.paths);
        EXPECT_EQ(answered, !k.paths.isEmpty() && !k.byLauncher);
        if (k.opens) {
            EXPECT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] {
                QCoreApplication::processEvents();
                return c.projectName() == project;
            }));
            EXPECT_TRUE(c.videosData().empty());
        } else {
            QCoreApplication::processEvents();
            EXPECT_EQ(c.projectName(), temp("current.QXProj"));
            EXPECT_EQ(c.videosData().size(), 1u);
        }
        ASSERT_EQ(alerts_.size(), k.alert.isEmpty() ? 0u : 1u);
        if (!k.alert.isEmpty()) {
            EXPECT_EQ(alerts_[0].informativeText, k.alert);
        }
    }
}

TEST_F(ShellProjectTest, AClipThatVanishesBeforeTheRebuildLeavesAnEmptyUnnamedEditor)
{
    const QString clipPath = file("overlay.mp4");
    const QString path = projectWithOverlay("vanishing.QXProj", clipPath);
    MainController &c = start();
    c.setProjectName(temp("current.QXProj"));
    c.videosData().push_back(entry(temp("clip.mp4")));
    ASSERT_TRUE(c.getCutDeskInfo(path));
    EXPECT_TRUE(c.videosData().empty());  // cleared by the load
    ASSERT_TRUE(QFile::remove(clipPath));
    ASSERT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] {
        QCoreApplication::processEvents();
        return !alerts_.empty();
    }));
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_TRUE(alerts_[0].informativeText.contains(clipPath)) << alerts_[0].informativeText.toStdString();
    EXPECT_TRUE(alerts_[0].informativeText.contains("intact"));
    // Unnamed, so no later save writes this empty editor over a project.
    EXPECT_TRUE(c.projectName().isEmpty());
    EXPECT_TRUE(c.videosData().empty());
    EXPECT_NE(c.timeAxisAction(), nullptr);
    EXPECT_TRUE(c.outlets().backView1->isHidden());
    alerts_.clear();
    panelAnswer_ = QString();
    c.saveClick();  // asks for a new file; cancelled, nothing written
    EXPECT_EQ(panelStarts_.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(temp("current.QXProj")));
}

// Opening while the storyboard is in front refills it from the new main row
// (the old cells gone, the mute buttons hidden); opening in preview mode
// returns to edit mode.
TEST_F(ShellProjectTest, OpeningFollowsTheStoryboardInFrontAndLeavesPreviewMode)
{
    const QString first = file("first.mp4"), second = file("second.mp4"), old = file("old.mp4");
    probeAsSixSecondClips({first, second, old});
    const QString path = projectOfTwoClips("two.QXProj", first, second);

    const struct {
        const char *name;
        void (MainController::*mode)();
        bool storyboard;
    } cases[] = {
        {"storyboard in front", &MainController::videoTransitionButtonClick, true},
        {"preview mode", &MainController::previewButtonClick, false},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        alerts_.clear();
        MainController &c = startWithTimeline();
        const MainWindow &w = c.outlets();
        // One clip of the editor's own on the main row before opening.
        c.setSelectedButtonIndex(VRXtimeAxisDataInfo::kVideo);
        c.addFileToView({old});
        ASSERT_EQ(c.videosData().size(), 1u);
        const auto record = c.initVRXtimeAxisDataInfo(c.videosData()[0]);
        ASSERT_NE(record, nullptr);
        c.timeParentView()->getTimeViewByID("AxisVideo")->addItem(record);
        (c.*k.mode)();
        c.setIsProjectSaved(true);

        ASSERT_TRUE(c.application_openFiles({path}));
        ASSERT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] {
            QCoreApplication::processEvents();
            return c.projectName() == path;
        }));
        EXPECT_TRUE(alerts_.empty());
        EXPECT_EQ(c.timeRowData("AxisVideo").size(), 2);
        EXPECT_FALSE(MainFormAction::isSelected(w.previewButton));
        if (!k.storyboard) {
            EXPECT_TRUE(MainFormAction::isSelected(w.editModeButton));
        }
        EXPECT_FALSE(c.isPreviewVideo());
        EXPECT_TRUE(w.backView1->isHidden());
        ASSERT_NE(c.transitionListView(), nullptr);
        if (k.storyboard) {
            EXPECT_TRUE(MainFormAction::isSelected(w.videoTransitionButton));
            EXPECT_EQ(c.transitionListView()->getItemViewCount(), 2);
            EXPECT_TRUE(w.audioCheckView->isHidden());
            EXPECT_TRUE(w.audioCheckView2->isHidden());
        } else {
            EXPECT_FALSE(w.audioCheckView->isHidden());
            EXPECT_TRUE(w.audioCheckView2->isHidden());
        }
        controller_.reset();
    }
}

// The editor's start hands a project over before the timeline's wiring
// (0.5 s later) is done: the file is checked at once, and the rows are
// rebuilt once the timeline is ready, not lost.
TEST_F(ShellProjectTest, AProjectHandedOverAtStartFillsTheRowsOnceTheTimelineIsReady)
{
    const QString first = file("first.mp4"), second = file("second.mp4");
    probeAsSixSecondClips({first, second});
    const QString path = projectOfTwoClips("launch.QXProj", first, second);

    MainController &c = start();
    ASSERT_FALSE(c.isTimeAxisReady());
    ASSERT_TRUE(c.application_openFiles({path}));
    ASSERT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] {
        QCoreApplication::processEvents();
        return c.projectName() == path;
    }));
    EXPECT_TRUE(c.isTimeAxisReady());
    EXPECT_TRUE(alerts_.empty());
    EXPECT_EQ(c.videosData().size(), 2u);
    const QList<VRXtimeImageView *> items = c.timeRowData("AxisVideo");
    ASSERT_EQ(items.size(), 2);
    EXPECT_FLOAT_EQ(items[0]->getViewDataInfo()->currStartTime, 0.f);
    EXPECT_FLOAT_EQ(items[1]->getViewDataInfo()->currStartTime, 6.f);
}

// 40 clips of two files: each file is probed once, on a worker thread, and
// every clip reaches the engine with that probe.
TEST_F(ShellProjectTest, AProjectOfManyClipsOfFewFilesProbesEachFileOnceOffTheMainThread)
{
    const QString first = file("first.mp4"), second = file("second.mp4");
    probeAsSixSecondClips({first, second});
    const QString path = projectOfClips("forty.QXProj", {first, second}, 40);
    probesWriteThumbnails();
    MainController &c = startWithTimeline();
    fakeengine::FakeEngine::Instance().ClearCalls();
    openAndWait(c, path);

    EXPECT_TRUE(alerts_.empty());
    std::vector<std::string> probed;
    for (const fakeengine::Call &call : probes())
        probed.push_back(call.Text(0));
    std::sort(probed.begin(), probed.end());
    EXPECT_EQ(probed, (std::vector<std::string>{first.toStdString(), second.toStdString()}));
    for (QThread *thread : probeThreads_)
        EXPECT_NE(thread, QCoreApplication::instance()->thread());
    // Both within one probe batch of the engine, closed again.
    const fakeengine::FakeEngine &engine = fakeengine::FakeEngine::Instance();
    EXPECT_EQ(engine.mediaInfoBatches.load(), 1);
    EXPECT_EQ(engine.probesInBatch.load(), 2);
    EXPECT_EQ(engine.mediaInfoBatchDepth.load(), 0);
    EXPECT_EQ(fakeengine::FakeEngine::Instance().Calls("CutEngine_AddVideo").size(), 40u);
    EXPECT_EQ(c.timeRowData("AxisVideo").size(), 40);
    ASSERT_EQ(c.videosData().size(), 2u);
    // Each clip shows its file's new thumbnail.
    for (const auto &record : c.timeParentView()->getTimeViewByID("AxisVideo")->getViewData()) {
        const QString &clipPath = record->videoInfo()->videoPath;
        EXPECT_EQ(record->videoInfo()->imageName,
                  c.videosData()[clipPath == first ? 0 : 1]->imageName);
        EXPECT_TRUE(QFileInfo(record->videoInfo()->imageName).isFile());
    }
}

// While the files are probed the backdrop and the progress sheet are up,
// and the main thread goes on handling its events (a timer fires).
TEST_F(ShellProjectTest, TheWindowKeepsAnsweringWhileTheFilesAreProbed)
{
    const QString first = file("first.mp4"), second = file("second.mp4");
    probeAsSixSecondClips({first, second});
    const QString path = projectOfTwoClips("two.QXProj", first, second);
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();

    std::atomic<bool> answered{false};
    bool backdropShown = false, sheetShown = false;
    fakeengine::FakeEngine::Instance().SetHook([&](const fakeengine::Call &call) {
        if (call.name != "CutEngine_GetMediaInfo")
            return;
        // The probe ends only once the main thread has run its timer (or
        // after a generous while, when it cannot).
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!answered.load() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!c.isAddProject())
            return;
        backdropShown = !w.backView1->isHidden();
        sheetShown = w.progressPanel->isVisible();
        answered.store(true);
    });
    timer.start();
    openAndWait(c, path);
    fakeengine::FakeEngine::Instance().SetHook({});

    EXPECT_TRUE(answered.load());
    EXPECT_TRUE(backdropShown);
    EXPECT_TRUE(sheetShown);
    EXPECT_TRUE(w.backView1->isHidden());
    EXPECT_FALSE(w.progressPanel->isVisible());
    EXPECT_EQ(c.timeRowData("AxisVideo").size(), 2);
}

// A saved project keeps its files' probes: opened again with the files
// unchanged nothing is probed; a file changed since is probed again.
TEST_F(ShellProjectTest, AReopenedProjectTakesItsStoredProbesOfUnchangedFiles)
{
    const QString first = file("first.mp4"), second = file("second.mp4");
    probeAsSixSecondClips({first, second});
    const QString path = projectOfClips("kept.QXProj", {first, second}, 10);
    probesWriteThumbnails();
    {
        MainController &c = startWithTimeline();
        openAndWait(c, path);
        EXPECT_EQ(probes().size(), 2u);
        c.saveClick();  // writes the project's own path
        controller_.reset();
    }
    const std::shared_ptr<CutDeskInfo> saved = openProjectFile(path);
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->videoData.size(), 2u);
    EXPECT_FALSE(saved->videoData[0]->fileInfo->probeInfo.isEmpty());
    EXPECT_EQ(saved->videoData[0]->fileInfo->fileBytes, QFileInfo(first).size());
    EXPECT_NE(saved->videoData[0]->fileInfo->fileModified, 0);

    const struct {
        const char *what;
        bool touchSecond;
        std::vector<std::string> probed;
    } cases[] = {
        {"unchanged files", false, {}},
        {"the second file changed", true, {second.toStdString()}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        if (k.touchSecond) {
            QFile out(second);
            ASSERT_TRUE(out.open(QIODevice::Append));
            out.write("more");
        }
        MainController &c = startWithTimeline();
        fakeengine::FakeEngine::Instance().ClearCalls();
        openAndWait(c, path);
        std::vector<std::string> probed;
        for (const fakeengine::Call &call : probes())
            probed.push_back(call.Text(0));
        EXPECT_EQ(probed, k.probed);
        EXPECT_TRUE(alerts_.empty());
        EXPECT_EQ(c.videosData().size(), 2u);
        EXPECT_EQ(fakeengine::FakeEngine::Instance().Calls("CutEngine_AddVideo").size(), 10u);
        controller_.reset();
    }
}

// A file that exists but does not decode: named once after the project is
// up; its clips stay on the timeline (so a save keeps them), out of the
// engine, and its list entry is left out.
TEST_F(ShellProjectTest, AFileThatFailsItsProbeIsNamedAndItsClipsStayInTheProject)
{
    const QString good = file("good.mp4"), broken = file("broken.mp4");
    probeAsSixSecondClips({good});  // the fake engine cannot decode broken.mp4
    const QString path = projectOfClips("partly.QXProj", {good, broken}, 6);
    MainController &c = startWithTimeline();
    fakeengine::FakeEngine::Instance().ClearCalls();
    openAndWait(c, path);

    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].messageText, "There is 1 file:\nbroken.mp4\n Decode failed");
    EXPECT_TRUE(alerts_[0].informativeText.contains(broken)) << alerts_[0].informativeText.toStdString();
    EXPECT_TRUE(alerts_[0].informativeText.contains("stay on the timeline"));
    EXPECT_EQ(c.timeRowData("AxisVideo").size(), 6);
    EXPECT_EQ(fakeengine::FakeEngine::Instance().Calls("CutEngine_AddVideo").size(), 3u);
    ASSERT_EQ(c.videosData().size(), 1u);
    EXPECT_EQ(c.videosData()[0]->videoPath, good);
    // Clips of the broken file carry no engine id of the project they were
    // saved from.
    for (const auto &record : c.timeParentView()->getTimeViewByID("AxisVideo")->getViewData())
        EXPECT_EQ(record->videoInfo()->itemId >= 1, record->videoInfo()->videoPath == good);
}

// Clips whose files decode but that the engine refuses (it holds a limited
// number of items a line): counted once, kept on the row, not called
// undecodable.
TEST_F(ShellProjectTest, ClipsTheEngineRefusesAreCountedAndKept)
{
    const QString first = file("first.mp4"), second = file("second.mp4");
    probeAsSixSecondClips({first, second});
    const QString path = projectOfClips("refused.QXProj", {first, second}, 8);
    MainController &c = startWithTimeline();
    fakeengine::FakeEngine::Instance().SetResult("CutEngine_AddVideo", -1);
    openAndWait(c, path);

    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].messageText, "Information:");
    EXPECT_FALSE(alerts_[0].informativeText.contains("Decode failed"));
    EXPECT_TRUE(alerts_[0].informativeText.startsWith("8 clips of the timeline could not be added"))
        << alerts_[0].informativeText.toStdString();
    EXPECT_EQ(c.timeRowData("AxisVideo").size(), 8);
    EXPECT_EQ(c.videosData().size(), 2u);
}

// A row far longer than any project this editor saves (more than ten times
// the 1024 items the engine takes on a line: damage, or another tool) makes
// the file broken: the alert names the row and its count, and it comes
// before anything is cleared, probed or built, so the open project stays.
// (Every row's naming: ProjectBadFiles.RowsBeyondTheBoundAreNamedWithTheirCounts.)
TEST_F(ShellProjectTest, ARowBeyondTheBoundIsRefusedAsBrokenBeforeAnythingIsBuilt)
{
    const QString first = file("first.mp4"), second = file("second.mp4");
    probeAsSixSecondClips({first, second});
    const QString kept = projectOfTwoClips("kept.QXProj", first, second);
    MainController &c = startWithTimeline();
    openAndWait(c, kept);
    ASSERT_TRUE(alerts_.empty());
    const QString path = temp("long.QXProj");
    const auto made = testsupport::Run({"/usr/bin/python3", CUTDESK_CRAFTED_PROJECTS, "--long-rows",
                                        path.toStdString(), "AxisAudio", "10241", first.toStdString()},
                                       {{}, true});
    ASSERT_EQ(made.status, 0) << made.errors;
    fakeengine::FakeEngine::Instance().ClearCalls();
    openAnswer_ = path;
    c.openProjectClick();

    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].messageText, "Information:");
    EXPECT_EQ(alerts_[0].informativeText,
              "Project error! The project has been broken!\n\nA row of a project holds at most 10240 items, and its "
              "audio row holds 10241 clips.");
    EXPECT_EQ(c.projectName(), kept);
    EXPECT_EQ(c.timeRowData("AxisVideo").size(), 2);
    EXPECT_TRUE(c.timeRowData("AxisAudio").isEmpty());
    EXPECT_EQ(c.videosData().size(), 2u);
    EXPECT_TRUE(probes().empty());
    EXPECT_TRUE(fakeengine::FakeEngine::Instance().Calls("CutEngine_AddVideo").empty());
}

// A transition longer than its clip (no editor saves one: the row keeps
// each within its clip) is cut to the clip when the project opens; the
// row's clips then stay in order as it packs them.
TEST_F(ShellProjectTest, ATransitionLongerThanItsClipIsCutToTheClip)
{
    const QString first = file("first.mp4"), second = file("second.mp4");
    probeAsSixSecondClips({first, second});
    CutDeskInfo project;
    project.videoData = {entry(first), entry(second)};
    project.videoAViewsInfo = {sixSecondRecord(first, VRXtimeAxisDataInfo::kVideo, 0),
                               sixSecondRecord(second, VRXtimeAxisDataInfo::kVideo, 6),
                               sixSecondRecord(first, VRXtimeAxisDataInfo::kVideo, 12)};
    for (const auto &record : project.videoAViewsInfo) {
        record->transitionID = 90007;
        record->transitionTimeLen = 20;
    }
    const QString path = temp("long-transitions.QXProj");
    ASSERT_TRUE(saveProjectFile(project, path));
    MainController &c = startWithTimeline();
    openAndWait(c, path);

    const auto records = c.timeParentView()->getTimeViewByID("AxisVideo")->getViewData();
    ASSERT_EQ(records.size(), 3u);
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(records[i]->transitionTimeLen, 6.f);
        if (i > 0) {
            EXPECT_GE(records[i]->currStartTime, records[i - 1]->currStartTime);
        }
    }
}

// Items at one time on every row (damage, or another tool: the editor's own
// rows keep them apart): opening the file keeps the times of the overlay,
// caption and sound rows' items, in the rows and in the engine, and saving
// writes them as they were; the main row, which lays its clips end to end,
// shows, plays and saves them so.
TEST_F(ShellProjectTest, OpeningAndSavingKeepsTheTimesOfItemsAtOneTime)
{
    constexpr int kAtOnce = 8;
    const QString clip = file("clip.mp4"), music = file("music.m4a");
    probeAsSixSecondClips({clip, music});
    CutDeskInfo project;
    project.videoData = {entry(clip)};
    project.audioData = {entry(music)};
    for (int n = 0; n < kAtOnce; ++n) {
        project.videoAViewsInfo.push_back(sixSecondRecord(clip, VRXtimeAxisDataInfo::kVideo, 0));
        project.videoBViewsInfo.push_back(sixSecondRecord(clip, VRXtimeAxisDataInfo::kVideo, 0));
        project.audioViewsInfo.push_back(sixSecondRecord(music, VRXtimeAxisDataInfo::kAudio, 0));
        auto caption = std::make_shared<VRXtimeAxisDataInfo>();
        caption->type = VRXtimeAxisDataInfo::kText;
        auto text = std::make_shared<TextInfo>();
        text->effectID = 1;
        text->context = QStringLiteral("Caption %1").arg(n + 1);
        caption->idTag = text;
        caption->currTimeLen = caption->endTime = caption->videoLen = 6;
        project.textViewsInfo.push_back(caption);
    }
    const QString path = temp("at-once.QXProj");
    ASSERT_TRUE(saveProjectFile(project, path));

    MainController &c = startWithTimeline();
    fakeengine::FakeEngine::Instance().ClearCalls();
    openAndWait(c, path);
    ASSERT_TRUE(alerts_.empty()) << alerts_[0].informativeText.toStdString();
    int added = 0;
    for (const fakeengine::Call &call : fakeengine::FakeEngine::Instance().Calls("CutEngine_AddVideo")) {
        if (call.Int(5) == 0)
            continue;
        ++added;
        EXPECT_EQ(call.Int(3), 0) << call.Str();
        EXPECT_EQ(call.Int(4), 6000000) << call.Str();
    }
    EXPECT_EQ(added, 2 * kAtOnce);
    c.saveClick();
    ASSERT_TRUE(c.isProjectSaved());
    const std::shared_ptr<CutDeskInfo> saved = openProjectFile(path);
    ASSERT_NE(saved, nullptr);
    const struct {
        const char *row;
        CutDeskInfo::Records CutDeskInfo::*records;
    } rows[] = {{"AxisVideo", &CutDeskInfo::videoAViewsInfo},
                {"AxisVideoB", &CutDeskInfo::videoBViewsInfo},
                {"AxisText", &CutDeskInfo::textViewsInfo},
                {"AxisAudio", &CutDeskInfo::audioViewsInfo}};
    for (const auto &k : rows) {
        SCOPED_TRACE(k.row);
        const CutDeskInfo::Records &records = (*saved).*k.records;
        ASSERT_EQ(records.size(), size_t(kAtOnce));
        const bool packed = k.records == &CutDeskInfo::videoAViewsInfo;
        for (size_t i = 0; i < records.size(); ++i) {
            if (packed) {
                EXPECT_NEAR(records[i]->currStartTime, 6.f * float(i), 1e-3) << "item " << i;
            } else {
                EXPECT_EQ(records[i]->currStartTime, 0.f) << "item " << i;
            }
            EXPECT_EQ(records[i]->currTimeLen, 6.f) << "item " << i;
        }
    }
}

// The rows of a long project are built in slices: between them the window
// handles its events (a timer fires) and the progress sheet moves on, so
// the editor answers all through the opening.
TEST_F(ShellProjectTest, TheWindowAnswersAndTheSheetMovesWhileTheRowsAreBuilt)
{
    constexpr int kClips = 150;
    const QString first = file("first.mp4"), second = file("second.mp4");
    probeAsSixSecondClips({first, second});
    const QString path = projectOfClips("long.QXProj", {first, second}, kClips);
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    // Each clip keeps the engine a moment: the row takes several slices.
    fakeengine::FakeEngine::Instance().SetHook([](const fakeengine::Call &call) {
        if (call.name == "CutEngine_AddVideo")
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    std::vector<std::pair<int, int>> seen;  // clips on the row and the sheet's value, at each tick meanwhile
    bool sheetShown = true;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const int onRow = int(c.timeRowData("AxisVideo").size());
        if (!c.isAddProject() || onRow < 1 || onRow >= kClips)
            return;
        seen.emplace_back(onRow, w.progressBar->value());
        sheetShown = sheetShown && w.progressPanel->isVisible();
    });
    timer.start();
    openAndWait(c, path);
    timer.stop();
    fakeengine::FakeEngine::Instance().SetHook({});

    ASSERT_GE(seen.size(), 2u);
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i].first, seen[i - 1].first);
        EXPECT_GE(seen[i].second, seen[i - 1].second);
    }
    EXPECT_GT(seen.back().first, seen.front().first);
    EXPECT_GT(seen.back().second, seen.front().second);
    EXPECT_TRUE(sheetShown);
    EXPECT_EQ(c.timeRowData("AxisVideo").size(), kClips);
    EXPECT_FALSE(w.progressPanel->isVisible());
    EXPECT_TRUE(alerts_.empty());
}

// A FIFO blocks whoever opens it: it is never handed to a probe. In the
// media list it is named as undecodable; on the timeline it refuses the
// project like a missing file; imported, it gets the decode alert.
TEST_F(ShellProjectTest, AFifoIsRefusedWithoutBeingProbed)
{
    const QString good = file("good.mp4"), fifo = temp("pipe.mp4");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    probeAsSixSecondClips({good, fifo});
    CutDeskInfo inList;
    inList.videoData = {entry(good), entry(fifo)};
    inList.videoAViewsInfo = {sixSecondRecord(good, VRXtimeAxisDataInfo::kVideo, 0)};
    ASSERT_TRUE(saveProjectFile(inList, temp("list.QXProj")));
    const QString onRow = projectOfTwoClips("row.QXProj", good, fifo);

    const auto probedFifo = [&] {
        for (const fakeengine::Call &call : probes())
            if (call.Text(0) == fifo.toStdString())
                return true;
        return false;
    };
    {
        SCOPED_TRACE("in the media list");
        MainController &c = startWithTimeline();
        fakeengine::FakeEngine::Instance().ClearCalls();
        openAndWait(c, temp("list.QXProj"));
        EXPECT_FALSE(probedFifo());
        ASSERT_EQ(alerts_.size(), 1u);
        EXPECT_TRUE(alerts_[0].messageText.contains("pipe.mp4"));
        EXPECT_EQ(c.videosData().size(), 1u);
        controller_.reset();
    }
    {
        SCOPED_TRACE("on the timeline");
        alerts_.clear();
        MainController &c = startWithTimeline();
        fakeengine::FakeEngine::Instance().ClearCalls();
        openAnswer_ = onRow;
        c.openProjectClick();
        EXPECT_FALSE(probedFifo());
        ASSERT_EQ(alerts_.size(), 1u);
        EXPECT_TRUE(alerts_[0].informativeText.contains(fifo + "") );
        EXPECT_TRUE(alerts_[0].informativeText.contains("not a regular file"));
        EXPECT_NE(c.projectName(), onRow);
        controller_.reset();
    }
    {
        SCOPED_TRACE("imported");
        alerts_.clear();
        MainController &c = start();
        fakeengine::FakeEngine::Instance().ClearCalls();
        c.setSelectedButtonIndex(VRXtimeAxisDataInfo::kVideo);
        c.addFileToView({fifo, good});
        EXPECT_FALSE(probedFifo());
        ASSERT_EQ(alerts_.size(), 1u);
        EXPECT_EQ(alerts_[0].messageText, "There is 1 file:\npipe.mp4\n Decode failed");
        ASSERT_EQ(c.videosData().size(), 1u);
        EXPECT_EQ(c.videosData()[0]->videoPath, good);
    }
}

// Files moved away from where the rows expect them: the project is refused
// as the open asks, but the alert names every such file with its old path
// and says the project file is intact; the editor keeps what it had.
TEST_F(ShellProjectTest, MovedFilesAreNamedAndTheProjectCalledIntact)
{
    const QString kept = file("kept.wav");
    const QString moved = temp("holiday/beach.mp4"), overlay = temp("holiday/boat.mp4");
    CutDeskInfo project;
    project.videoAViewsInfo = {sixSecondRecord(moved, VRXtimeAxisDataInfo::kVideo, 0),
                               sixSecondRecord(moved, VRXtimeAxisDataInfo::kVideo, 6)};
    project.videoBViewsInfo = {sixSecondRecord(overlay, VRXtimeAxisDataInfo::kVideo, 1)};
    project.audioViewsInfo = {sixSecondRecord(kept, VRXtimeAxisDataInfo::kAudio, 0)};
    const QString path = temp("moved.QXProj");
    ASSERT_TRUE(saveProjectFile(project, path));

    MainController &c = startWithTimeline();
    c.setProjectName(temp("current.QXProj"));
    c.videosData().push_back(entry(temp("clip.mp4")));
    openAnswer_ = path;
    c.openProjectClick();
    QCoreApplication::processEvents();

    ASSERT_EQ(alerts_.size(), 1u);
    const QString text = alerts_[0].informativeText;
    EXPECT_EQ(alerts_[0].messageText, "Information:");
    EXPECT_FALSE(text.contains("broken")) << text.toStdString();
    EXPECT_TRUE(text.contains("intact")) << text.toStdString();
    EXPECT_TRUE(text.contains("these 2 media files")) << text.toStdString();
    for (const QString &missing : {moved, overlay}) {
        EXPECT_TRUE(text.contains(QFileInfo(missing).fileName() + "  (" + missing + ")")) << text.toStdString();
    }
    EXPECT_EQ(text.count("beach.mp4  ("), 1);  // two clips, one file
    EXPECT_FALSE(text.contains("kept.wav"));
    EXPECT_EQ(c.videosData().size(), 1u);
    EXPECT_EQ(c.projectName(), temp("current.QXProj"));
    EXPECT_TRUE(c.outlets().backView1->isHidden());
}

// Thumbnails are kept per file in the editor's thumbnail folder, so a
// project opened in a new session finds those of its unchanged files: a
// kept probe whose own thumbnail is gone needs no probe at all, a file
// probed again is asked for no thumbnail, and two paths of one file (one
// through a linked folder) share one thumbnail, written by one probe.
TEST_F(ShellProjectTest, OpeningReusesTheThumbnailFolderForUnchangedFiles)
{
    const QString kept = file("kept.mp4"), again = file("again.mp4");
    ASSERT_TRUE(QDir().mkpath(temp("real")));
    ASSERT_TRUE(QFile::link(temp("real"), temp("alias")));
    const QString target = file("real/clip.mp4", "other"), link = temp("alias/clip.mp4");
    probeAsSixSecondClips({kept, again, target, link});
    MainController &c = startWithTimeline();
    const QString folder = c.thumbnailFolder();
    ASSERT_FALSE(folder.isEmpty());
    const auto cached = [&](const QString &path) {
        const QString thumbnail = mediaimport::thumbnailPath(folder, path);
        QFile out(thumbnail);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("PNG");
        return thumbnail;
    };
    const QString keptThumbnail = cached(kept), againThumbnail = cached(again);

    // kept.mp4 as a saved project holds it: its probe, its thumbnail gone.
    ProbedMedia probed;
    probed.info.m_Duration = 6000000;
    probed.info.m_bVideoStream = 1;
    probed.info.m_Width = 320;
    probed.info.m_Height = 240;
    probed.info.m_AudioSteamCnt = 1;
    probed.stamp = MediaFileStamp::of(kept);
    CutDeskInfo project;
    project.videoData = {entry(kept), entry(again), entry(target), entry(link)};
    MediaProbeCache::storeInto(*project.videoData[0]->fileInfo, probed);
    project.videoData[0]->imageName = project.videoData[0]->fileInfo->imageName = folder + "/kept20250101.bmp";
    const QString path = temp("cached.QXProj");
    ASSERT_TRUE(saveProjectFile(project, path));

    probesWriteThumbnails();
    fakeengine::FakeEngine::Instance().ClearCalls();
    openAndWait(c, path);
    EXPECT_TRUE(alerts_.empty());

    std::map<std::string, std::string> asked;  // path: thumbnail asked for
    for (const fakeengine::Call &call : probes())
        asked[call.Text(0)] = call.Text(1);
    EXPECT_FALSE(asked.count(kept.toStdString())) << "its kept probe and the cached thumbnail suffice";
    EXPECT_EQ(asked[again.toStdString()], "");
    ASSERT_TRUE(asked.count(target.toStdString()) && asked.count(link.toStdString()));
    EXPECT_EQ(int(asked[target.toStdString()].empty()) + int(asked[link.toStdString()].empty()), 1)
        << "one of the two paths writes the shared thumbnail";

    ASSERT_EQ(c.videosData().size(), 4u);
    const QString shared = mediaimport::thumbnailPath(folder, target);
    const QString expected[] = {keptThumbnail, againThumbnail, shared, shared};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(c.videosData()[i]->videoPath.toStdString());
        EXPECT_EQ(c.videosData()[i]->imageName, expected[i]);
        EXPECT_TRUE(QFileInfo(c.videosData()[i]->imageName).isFile());
    }
}

// A project's rebuild is no undo step: its clips reach the rows without a
// registration each (nor the snapshot of the main row each would take, which
// made a long project's rebuild quadratic); edits after it are steps again.
TEST_F(ShellProjectTest, OpeningAProjectRegistersNoUndoSteps)
{
    struct CountingRecorder : TimeAxisUndoRecorder {
        void registerUndo(VRXtimeAxisView *row, TimeAxisUndoOperation operation, TimeAxisUndoObject object) override
        {
            ++count;
            TimeAxisUndoRecorder::registerUndo(row, operation, std::move(object));
        }
        int count = 0;
    } recorder;
    const QString first = file("first.mp4"), second = file("second.mp4");
    probeAsSixSecondClips({first, second});
    const QString path = projectOfClips("twelve.QXProj", {first, second}, 12);
    MainController &c = startWithTimeline();
    c.timeParentView()->setUndoRegistrar(&recorder);
    const auto forget = qScopeGuard([&] { c.timeParentView()->setUndoRegistrar(nullptr); });
    openAndWait(c, path);
    ASSERT_EQ(c.timeRowData("AxisVideo").size(), 12);
    EXPECT_EQ(recorder.count, 0);

    VRXtimeAxisView *row = c.timeParentView()->getTimeViewByID("AxisVideo");
    row->removeView(c.timeRowData("AxisVideo").back());
    EXPECT_EQ(recorder.count, 1);
}

}  // namespace
