// Quitting and closing with unsaved changes: the save prompt and its three
// answers, the save panel (start folder, the added extension, cancelled),
// a write that fails, and the close path that quits without asking twice.
#include "ShellFixture.h"

#include "CutDeskInfo.h"
#include "StdFolders.h"
#include "VRXPlainWidgets.h"
#include "VRXWindow.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

namespace {

using ShellQuitTest = ShellFixture;

const QString kPrompt = "Do you want to save changes to the project ?";

TEST_F(ShellQuitTest, QuitAsksOnlyWithUnsavedChangesAndFollowsTheAnswer)
{
    struct Case {
        const char *what;
        bool unsaved;
        QStringList answers;
        QString panel;            // file name chosen in the panel; null: cancelled
        bool quits;
        QString writtenFile;      // expected file, relative to the temporary folder; empty: none
        bool savedAfter;
    };
    const Case cases[] = {
        {"unchanged", false, {}, {}, true, {}, true},
        {"OK and a name without extension", true, {"OK"}, "proj", true, "proj.QXProj", true},
        {"OK and the extension given", true, {"OK"}, "mine.QXProj", true, "mine.QXProj", true},
        {"OK and another case of the extension", true, {"OK"}, "case.qxproj", true, "case.qxproj.QXProj", true},
        {"OK and the panel cancelled", true, {"OK"}, {}, false, {}, false},
        {"NO", true, {"NO"}, {}, true, {}, false},
        {"Cancel", true, {"Cancel"}, {}, false, {}, false},
        {"alert closed without an answer", true, {}, {}, false, {}, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        MainController &c = start();
        UIAction::kDefOutputPath = temp("out");
        c.setIsProjectSaved(!k.unsaved);
        alerts_.clear();
        panelStarts_.clear();
        answerAlerts(k.answers);
        panelAnswer_ = k.panel.isNull() ? QString() : temp(k.panel);

        ASSERT_NE(c.videoAction(), nullptr);
        EXPECT_EQ(c.applicationShouldTerminate(), k.quits);
        EXPECT_EQ(c.isProjectSaved(), k.savedAfter);
        // The playback controller goes on every path that quits, and only there.
        EXPECT_EQ(c.videoAction() == nullptr, k.quits);
        if (!k.unsaved) {
            EXPECT_TRUE(alerts_.empty());
            continue;
        }
        ASSERT_EQ(alerts_.size(), 1u);
        EXPECT_EQ(alerts_[0].messageText, "Information:");
        EXPECT_EQ(alerts_[0].informativeText, kPrompt);
        EXPECT_EQ(alerts_[0].buttons, QStringList({"OK", "NO", "Cancel"}));
        EXPECT_EQ(panelStarts_, k.answers == QStringList{"OK"} ? QStringList{temp("out")} : QStringList{});
        if (k.writtenFile.isEmpty()) {
            EXPECT_TRUE(c.projectName().isEmpty());
        } else {
            EXPECT_EQ(c.projectName(), temp(k.writtenFile));
            // The written project opens again.
            const std::shared_ptr<CutDeskInfo> project = openProjectFile(temp(k.writtenFile));
            ASSERT_NE(project, nullptr);
            EXPECT_EQ(project->fileName, temp(k.writtenFile));
        }
    }
}

// A recovery copy is a new file of the editor's own: a link at its name,
// also one that leads nowhere, is passed by, never written through.
TEST_F(ShellQuitTest, ARecoveryCopyNeverGoesThroughALink)
{
    MainController &c = start();
    c.setProjectName(temp("mine.QXProj"));
    const QString folder = stdfolders::applicationDataFolder() + "/Recovered";
    ASSERT_TRUE(QDir().mkpath(folder));
    // Every name the copy can take in the next two minutes holds a link.
    const QDateTime now = QDateTime::currentDateTime();
    constexpr int kSeconds = 120;
    for (int s = 0; s < kSeconds; ++s)
        ASSERT_TRUE(QFile::link(temp(QString("target%1").arg(s)),
                                folder + "/mine " + now.addSecs(s).toString("yyyy-MM-dd HH.mm.ss") + ".QXProj"));
    const QString copy = c.saveRecoveryCopy();
    ASSERT_FALSE(copy.isEmpty());
    const QFileInfo written(copy);
    EXPECT_FALSE(written.isSymLink());
    EXPECT_TRUE(written.isFile());
    EXPECT_TRUE(copy.endsWith(" 2.QXProj")) << copy.toStdString();
    EXPECT_TRUE(openProjectFile(copy));
    for (int s = 0; s < kSeconds; ++s)
        EXPECT_FALSE(QFileInfo::exists(temp(QString("target%1").arg(s)))) << "written through the link " << s;
}

TEST_F(ShellQuitTest, AFailedWriteKeepsTheEditorRunningAndAsksAgainLater)
{
    MainController &c = start();
    c.setProjectName(temp("earlier.QXProj"));
    c.setIsProjectSaved(false);
    QFile blocker(temp("notafolder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    panelAnswer_ = temp("notafolder/proj");
    answerAlerts({"OK", "OK"});

    EXPECT_FALSE(c.applicationShouldTerminate());
    ASSERT_EQ(alerts_.size(), 2u);
    EXPECT_TRUE(alerts_[1].informativeText.contains(temp("notafolder/proj.QXProj")))
        << alerts_[1].informativeText.toStdString();
    EXPECT_FALSE(c.isProjectSaved());
    EXPECT_EQ(c.projectName(), temp("earlier.QXProj"));
    EXPECT_FALSE(QFileInfo::exists(temp("earlier.QXProj")));

    // The next quit asks again; this time the changes are dropped.
    answerAlerts({"NO"});
    EXPECT_TRUE(c.applicationShouldTerminate());
    EXPECT_EQ(alerts_.size(), 3u);
    EXPECT_EQ(alerts_[2].informativeText, kPrompt);
}

TEST_F(ShellQuitTest, ClosingTheWindowAsksOnceAndQuits)
{
    struct Case {
        const char *what;
        bool unsaved;
        QStringList answers;
        QString panel;
        bool closes;
        bool written;
    };
    const Case cases[] = {
        {"unchanged", false, {}, {}, true, false},
        {"NO", true, {"NO"}, {}, true, false},
        {"OK and a name", true, {"OK"}, "closed", true, true},
        {"OK and the panel cancelled", true, {"OK"}, {}, false, false},
        {"Cancel", true, {"Cancel"}, {}, false, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        MainController &c = start();
        c.setIsProjectSaved(!k.unsaved);
        alerts_.clear();
        answerAlerts(k.answers);
        panelAnswer_ = k.panel.isNull() ? QString() : temp(k.panel);
        QFile::remove(temp("closed.QXProj"));
        QSignalSpy quits(&c, &MainController::willTerminate);

        c.windowCloseClick();
        EXPECT_EQ(quits.count(), k.closes ? 1 : 0);
        EXPECT_EQ(c.videoAction() == nullptr, k.closes);
        // The quit that follows the close never asks a second time.
        EXPECT_EQ(alerts_.size(), k.unsaved ? 1u : 0u);
        EXPECT_EQ(QFileInfo::exists(temp("closed.QXProj")), k.written);
        EXPECT_EQ(c.isProjectSaved(), k.closes);
    }
}

TEST_F(ShellQuitTest, TheQuitMenuItemGoesThroughTheQuitPath)
{
    MainController &c = start();
    c.setIsProjectSaved(false);
    answerAlerts({"Cancel"});
    QSignalSpy quits(&c, &MainController::willTerminate);
    c.outlets().quitMenuItem->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(quits.count(), 0);

    answerAlerts({"NO"});
    c.outlets().quitMenuItem->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(quits.count(), 1);
}

}  // namespace
