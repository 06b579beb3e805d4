// The editors' half of the contract with the launcher: the argument rule
// and the back command. A stub application stands in for the launcher.
#include "SuiteContract.h"

#include "LauncherFixture.h"

#include <QTest>

#include <vector>

namespace {

// One command line and what readArguments should make of it. argv holds no closing null; the loop
// below adds it. A null mainAppPath picks the stand-alone checks, so userInfoPath is then not
// read.
struct ArgumentCase {
    const char *what;
    std::vector<const char *> argv;
    const char *mainAppPath;  // null: stand-alone
    const char *userInfoPath;
};

TEST(SuiteArguments, OnlySuiteAndTwoPathsMakeALaunchedEditor)
{
    const ArgumentCase cases[] = {
        {"Suite and two paths", {"CutDesk", "Suite", "/s/CutDeskSuite.app/CutDeskSuite", "/c/user.plist"},
         "/s/CutDeskSuite.app/CutDeskSuite", "/c/user.plist"},
        {"a second argument naming a missing file", {"CutDesk", "Suite", "/missing/CutDeskSuite", "/c/user.plist"},
         "/missing/CutDeskSuite", "/c/user.plist"},
        {"options of Qt's are plain arguments here", {"CutDesk", "Suite", "-style", "fusion"}, "-style", "fusion"},
        {"suite", {"CutDesk", "suite", "/s/CutDeskSuite", "/c/user.plist"}, nullptr, nullptr},
        {"Suite with a blank", {"CutDesk", "Suite ", "/s/CutDeskSuite", "/c/user.plist"}, nullptr, nullptr},
        {"one further argument", {"CutDesk", "Suite", "/s/CutDeskSuite"}, nullptr, nullptr},
        {"Suite alone", {"CutDesk", "Suite"}, nullptr, nullptr},
        {"three further arguments", {"CutDesk", "Suite", "/s/CutDeskSuite", "/c/user.plist", "x"}, nullptr, nullptr},
        {"nothing", {"CutDesk"}, nullptr, nullptr},
        {"a project file", {"CutDesk", "/p/a.QXProj"}, nullptr, nullptr},
    };
    for (const ArgumentCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<const char *> argv = c.argv;
        // A C argv ends in a null pointer that argc doesn't count. The size is therefore taken
        // from c.argv: "Suite and two paths" passes a count of 4 with five pointers.
        argv.push_back(nullptr);
        const SuiteLaunchArguments a = SuiteContract::readArguments(int(c.argv.size()), argv.data());
        // isNull, not isEmpty: a stand-alone editor must get a null string, which Qt tells apart
        // from an empty one.
        EXPECT_EQ(a.mainAppPath.isNull(), c.mainAppPath == nullptr);
        EXPECT_EQ(a.showsBackCommand(), c.mainAppPath != nullptr) << "the back command is shown";
        if (c.mainAppPath) {
            EXPECT_EQ(a.mainAppPath, QString::fromUtf8(c.mainAppPath));
            EXPECT_EQ(a.userInfoPath, QString::fromUtf8(c.userInfoPath));
        } else {
            EXPECT_TRUE(a.userInfoPath.isNull());
        }
    }
}

class BackCommand : public LauncherFixture {
protected:
    // The back command with a quit that counts.
    SuiteContract::BackOutcome back(const QString &mainAppPath)
    {
        return SuiteContract::backToMainPage(mainAppPath, [this] { ++quits_; }, &context_);
    }

    QObject context_;
    int quits_ = 0;
};

TEST_F(BackCommand, ARunningLauncherIsActivatedAndTheEditorQuitsATenthOfASecondLater)
{
    stubs_ << launcher_;
    ASSERT_TRUE(apprunning::startDetached(launcher_, {}));
    // The process has to have reported its start before back() runs, as this case is about a
    // launcher already running.
    ASSERT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] { return !events(launcher_, "start").isEmpty(); }));

    EXPECT_EQ(back(launcher_), SuiteContract::BackOutcome::LauncherActivated);
    EXPECT_EQ(quits_, 0) << "not at once";
    // The quit comes later through Qt's event loop, and no loop runs in this test, so the
    // condition handles pending events itself on each try.
    EXPECT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] {
        QCoreApplication::processEvents();
        return quits_ == 1;
    }));
    // The stub reports from its own process, so its event may arrive after back() has returned.
    EXPECT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] { return events(launcher_, "activated").size() == 1; }));
    EXPECT_EQ(events(launcher_, "start").size(), 1) << "no second launcher";
}

TEST_F(BackCommand, ALauncherThatDoesNotRunIsStartedWithSuiteAlone)
{
    stubs_ << launcher_;
    EXPECT_EQ(back(launcher_), SuiteContract::BackOutcome::LauncherStarted);
    // Checked with no events handled in between: on this path the quit is called before back()
    // returns.
    EXPECT_EQ(quits_, 1) << "the editor quits once the launcher runs";
    ASSERT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] { return !events(launcher_, "start").isEmpty(); }));
    EXPECT_EQ(events(launcher_, "start")[0].argv, (QStringList{launcher_, "Suite"}));
}

TEST_F(BackCommand, ALauncherThatCannotStartLeavesTheEditorOpen)
{
    // Without the execute permission the file exists but can't be started. The loop then covers a
    // file that isn't there and a null path.
    ASSERT_TRUE(QFile::setPermissions(launcher_, QFile::ReadOwner | QFile::WriteOwner));
    const QString missing = root_.filePath("missing/CutDeskSuite");
    for (const QString &path : {launcher_, missing, QString()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(back(path), SuiteContract::BackOutcome::StayedOpen);
    }
    // Runs the event loop for longer than the tenth of a second a delayed quit takes, so one
    // scheduled by mistake would be counted.
    QTest::qWait(300);
    EXPECT_EQ(quits_, 0);
    EXPECT_TRUE(events(launcher_, "start").isEmpty());
}

}  // namespace
