// The launcher's set-up, its editions and its remembered choice, its menus
// and help: the application delegate over a suite in a temporary folder,
// stub applications standing in for the editions.
#include "LauncherFixture.h"

#include "ProductInfo.h"
#include "SuiteValues.h"
#include "UIAction.h"
#include "VRXCheckBox.h"
#include "VRXCustomComponent.h"
#include "VRXImageSlideView.h"
#include "VRXWindow.h"

#include "DataAES.h"
#include "UrlCatcher.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

using Launcher = LauncherFixture;

// Naming and registration are separate: every component carries its name, but only the window, its
// background and the two open buttons can be looked up in UIComponentDB. For the rest the lookup
// must give null, so registering one of them by accident fails the test as well.
TEST_F(Launcher, EveryComponentIsNamedAndTheSkinnedOnesAreRegistered)
{
    auto launcher = makeLauncher();
    launcher->awakeFromNib();
    const LauncherWindow &w = launcher->outlets();
    const struct {
        QObject *component;
        const char *name;
        bool registered;
    } components[] = {
        {w.window, "winMain", true},
        {w.btOpenSample, "winMain.btOpenSample", true},
        {w.btOpenAdvance, "winMain.btOpenAdvance", true},
        {w.imgvBackground, "winMain.imgvBackground", true},
        {w.cbRemeber, "winMain.cbRemeber", false},
        {w.imgvPro, "winMain.imgvPro", false},
        {w.imgvBasic, "winMain.imgvBasic", false},
        {w.aboutMenuItem, "winMain.aboutMenuItem", false},
        {w.hideMenuItem, "winMain.hideMenuItem", false},
        {w.quitMenuItem, "winMain.quitMenuItem", false},
        {w.helpMenuItem, "winMain.helpMenuItem", false},
        {w.updateMenuItem, "winMain.updateMenuItem", false},
    };
    for (const auto &c : components) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.component->objectName(), c.name);
        // The menu entries are actions and not widgets. The cast gives null for them, and they
        // have no accessible description to compare.
        if (auto *widget = qobject_cast<QWidget *>(c.component)) {
            EXPECT_EQ(widget->accessibleDescription(), c.name);
        }
        EXPECT_EQ(UIComponentDB::getInstance().getComponent("winMain", c.name), c.registered ? c.component : nullptr);
    }
    EXPECT_EQ(w.window->windowTitle(), "");
    EXPECT_EQ(UIAction::kProductName, "TestDesk") << "from the product information beside the executable";
    EXPECT_EQ(w.productMenu->title(), "TestDesk");
    EXPECT_EQ(w.aboutMenuItem->text(), "About TestDesk");
    EXPECT_EQ(w.hideMenuItem->text(), "Hide TestDesk");
    EXPECT_EQ(w.quitMenuItem->text(), "Quit TestDesk");
}

// One layout of the Pro folder and the bundle that should be picked from it. The entry "." stands
// for the folder itself with nothing in it.
struct EditionCase {
    const char *what;
    QStringList entries;  // in the edition's folder; a name ending in '/' is a folder
    const char *bundle;   // expected, or null
};

TEST_F(Launcher, AnEditionIsTheFirstBundleOfItsFolderInSortedOrder)
{
    // B.app is created before A.app so that creation order cannot give the right answer by luck.
    // Among notes.txt, Z.app and a.apps only Z.app has exactly the extension "app", so it is
    // chosen although it is not the first entry.
    const EditionCase cases[] = {
        {"no folder", {}, nullptr},
        {"an empty folder", {"."}, nullptr},
        {"one bundle", {"CutDesk.app/"}, "CutDesk.app"},
        {"B.app and A.app", {"B.app/", "A.app/"}, "A.app"},
        {"other entries first", {"notes.txt", "Z.app/", "a.apps/"}, "Z.app"},
        {"an extension of another case", {"CutDesk.APP/"}, nullptr},
        {"a hidden bundle", {".Hidden.app/"}, nullptr},
    };
    for (const EditionCase &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = launcherFolder_ + "/Suite/Pro";
        // Clears what the previous case laid out. For "no folder" this leaves no Suite folder at
        // all.
        QDir(launcherFolder_ + "/Suite").removeRecursively();
        for (const QString &entry : c.entries) {
            if (entry.endsWith('/') || entry == ".")
                ASSERT_TRUE(QDir().mkpath(folder + "/" + entry));
            else
                ASSERT_TRUE(QDir().mkpath(folder) && QFile(folder + "/" + entry).open(QIODevice::WriteOnly));
        }
        auto launcher = makeLauncher();
        // The executable is named after its bundle without the four characters of ".app":
        // CutDesk.app gives Suite/Pro/CutDesk.app/CutDesk. The cases create only the folders, so
        // the path is worked out from the names and does not need the executable to exist.
        const QString expected = c.bundle ? folder + "/" + c.bundle + "/" + QString(c.bundle).chopped(4) : QString();
        EXPECT_EQ(launcher->getBundelNameByType("Pro"), expected);
        EXPECT_TRUE(launcher->getBundelNameByType("Basic").isNull());
    }
}

TEST_F(Launcher, AnEditionNotFoundLeavesItsButtonDisabled)
{
    // Only Pro is laid out. btOpenAdvance belongs to Pro and btOpenSample to Basic, so exactly one
    // of them may be enabled.
    const QString pro = addEdition("Pro", "CutDesk.app");
    auto launcher = makeLauncher();
    launcher->awakeFromNib();
    EXPECT_EQ(SuiteValues::proBundleName, pro);
    EXPECT_TRUE(SuiteValues::basicBundleName.isNull());
    EXPECT_TRUE(launcher->outlets().btOpenAdvance->isEnabled());
    EXPECT_FALSE(launcher->outlets().btOpenSample->isEnabled());
}

TEST_F(Launcher, TheUserInfoPathLiesInTheCachesFolderAndIsNeverMade)
{
    auto launcher = makeLauncher();
    launcher->awakeFromNib();
    // The fixture points XDG_CACHE_HOME at home/cache, and the organisation and application names
    // supply the two folders below it.
    EXPECT_EQ(SuiteValues::userInfoPath, root_.filePath("home/cache/CutDeskTest/Launcher/user.plist"));
    EXPECT_FALSE(QFile::exists(SuiteValues::userInfoPath));
}

TEST_F(Launcher, TheCheckBoxOffForgetsTheChoiceOnStoresItAtOnce)
{
    const QString pro = addEdition("Pro", "CutDesk.app");
    // Without the execute permission the start fails, so the setting can be examined while the
    // launcher stays open.
    ASSERT_TRUE(QFile::setPermissions(pro, QFile::ReadOwner | QFile::WriteOwner));  // nothing really starts
    QSettings().setValue(kAutoOpenKey, "/some/earlier/choice");
    auto launcher = makeLauncher();
    // Has to be set before awakeFromNib, which would otherwise consider opening the remembered
    // choice by itself.
    SuiteValues::isOpenByApp = true;
    launcher->awakeFromNib();
    VRXCheckBox *remember = launcher->outlets().cbRemeber;
    ASSERT_TRUE(remember->isChecked()) << "a remembered choice shows the box on";

    remember->click();  // off
    launcher->outlets().btOpenAdvance->click();
    EXPECT_EQ(storedAutoOpen(), "");
    // storedAutoOpen gives an empty string both for a missing key and for an empty value; this
    // line shows that the key is really gone.
    EXPECT_FALSE(QSettings().contains(kAutoOpenKey));

    remember->click();  // on
    launcher->outlets().btOpenAdvance->click();
    EXPECT_EQ(storedAutoOpen(), pro) << "written to disk at once";
    EXPECT_FALSE(launcher->scheduledQuitMs()) << "a start that fails leaves the launcher open";
}

TEST_F(Launcher, AnEditionStartsWithTheLaunchersArgumentsAndTheLauncherQuitsASecondLater)
{
    // B is added first, so A can only be chosen by sorting.
    const QString b = addEdition("Pro", "B.app");
    const QString a = addEdition("Pro", "A.app");
    auto launcher = makeLauncher();
    launcher->awakeFromNib();
    launcher->outlets().btOpenAdvance->click();
    // The edition is a separate process that reports through its record file, so its start has to
    // be waited for.
    ASSERT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] { return !events(a, "start").isEmpty(); }));
    EXPECT_EQ(events(a, "start")[0].argv, (QStringList{a, "Suite", launcher_, SuiteValues::userInfoPath}));
    EXPECT_TRUE(events(b, "start").isEmpty()) << "of B.app and A.app, A starts";
    EXPECT_EQ(launcher->scheduledQuitMs(), 1000);
    // The quit is only scheduled so far; it takes effect once an event loop runs, which this call
    // provides.
    EXPECT_TRUE(runEndsByItself()) << "the launcher quits";
}

TEST_F(Launcher, ARunningEditionComesToTheFrontAndTheLauncherQuitsATenthLater)
{
    const QString basic = addEdition("Basic", "CutDeskLite.app");
    ASSERT_TRUE(apprunning::startDetached(basic, {}));
    // The stub must have recorded its start before the launcher looks for it, or the launcher
    // might not yet find it running.
    ASSERT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] { return !events(basic, "start").isEmpty(); }));
    auto launcher = makeLauncher();
    launcher->awakeFromNib();
    launcher->outlets().btOpenSample->click();
    EXPECT_TRUE(testsupport::WaitUntil(30000, [&] { return events(basic, "activated").size() == 1; }));
    EXPECT_EQ(launcher->scheduledQuitMs(), 100);
    // The quit comes on a timer of the event loop: the run started here ends
    // by it.
    EXPECT_TRUE(runEndsByItself()) << "the launcher quits";
    // Leaves time for a wrongly started second process to write its record before the starts are
    // counted.
    QTest::qWait(200);
    EXPECT_EQ(events(basic, "start").size(), 1) << "no second process";
}

// A stored choice and what set-up should make of it. `openByApp` goes into
// SuiteValues::isOpenByApp, `starts` covers both the edition's start and the scheduled quit, and
// `boxOn` follows from something being stored, even a path that is never opened.
struct AutoOpenCase {
    const char *what;
    bool openByApp;
    enum { Pro, Other, None } remembered;
    bool starts;
    bool boxOn;
};

TEST_F(Launcher, OnlyAnEditionOfThisSuiteIsOpenedAutomatically)
{
    const AutoOpenCase cases[] = {
        {"the Pro edition", false, AutoOpenCase::Pro, true, true},
        {"the Pro edition, started by an editor", true, AutoOpenCase::Pro, false, true},
        {"another executable", false, AutoOpenCase::Other, false, true},
        {"nothing remembered", false, AutoOpenCase::None, false, false},
    };
    const QString pro = addEdition("Pro", "CutDesk.app");
    const QString other = root_.filePath("other/Tool");
    QDir().mkpath(root_.filePath("other"));
    QFile::copy(CUTDESK_STUB_APP, other);
    // Listed with the editions so that TearDown ends this stub too, should it have been started.
    stubs_ << other;
    for (const AutoOpenCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Each stub's records lie in a file named after its executable. They are removed so that a
        // start from an earlier case is not counted again.
        QFile::remove(records_ + "/CutDesk.log");
        QFile::remove(records_ + "/Tool.log");
        QSettings defaults;
        if (c.remembered == AutoOpenCase::None)
            defaults.remove(kAutoOpenKey);
        else
            defaults.setValue(kAutoOpenKey, c.remembered == AutoOpenCase::Pro ? pro : other);
        // This is a static value that outlives each launcher, so every case sets it anew before
        // awakeFromNib reads it.
        SuiteValues::isOpenByApp = c.openByApp;
        auto launcher = makeLauncher();
        launcher->awakeFromNib();
        EXPECT_EQ(launcher->outlets().cbRemeber->isChecked(), c.boxOn);
        EXPECT_EQ(launcher->scheduledQuitMs().has_value(), c.starts);
        if (c.starts) {
            EXPECT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] { return !events(pro, "start").isEmpty(); }));
        }
        // A start that must not happen cannot be waited for, so the case allows 300 ms for one to
        // show up.
        QTest::qWait(300);
        EXPECT_EQ(events(pro, "start").isEmpty(), !c.starts);
        EXPECT_TRUE(events(other, "start").isEmpty()) << "whatever else is stored is not started";
        // A stub left running would make the next case find the edition already open and bring it
        // to the front instead of starting it.
        testsupport::EndStubs(records_, pro);
    }
}

TEST_F(Launcher, HelpOpensTheHelpAddressWithTheLinkIdInOneAddress)
{
    UrlCatcher catcher({"https"});
    const QByteArray key(16, '\x07');
    // Builds a record whose address and link id are both encrypted under the key it carries, the
    // form in which openHelpPage takes them. Only the link id varies between the calls.
    auto record = [&key](const QString &linkID) {
        ProductInfo info;
        info.setEncryptionKey(key);
        info.setHelpURL(encryptedDataUsingAESKey("https://help.test.example/suite", key, QByteArray(16, '\x02')));
        info.setLinkID(encryptedDataUsingAESKey(linkID.toUtf8(), key, QByteArray(16, '\x03')));
        return info;
    };
    QTemporaryDir cwd;
    const QString before = QDir::currentPath();
    // If the link id ever passed through a shell, "touch x" would leave a file named x in the
    // current folder. An empty temporary folder makes that visible.
    QDir::setCurrent(cwd.path());

    EXPECT_TRUE(AppDelegate::openHelpPage(record("")));
    EXPECT_TRUE(AppDelegate::openHelpPage(record("$(touch x)")));
    QDir::setCurrent(before);
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0], QUrl("https://help.test.example/suite")) << "an empty link id: the bare address";
    EXPECT_EQ(catcher.urls[1].toString(QUrl::RemoveFragment), "https://help.test.example/suite");
    // The link id travels in the address's fragment as plain text after "from=", and decoding it
    // gives back the same characters.
    EXPECT_EQ(catcher.urls[1].fragment(QUrl::FullyDecoded), "from=$(touch x)");
    EXPECT_FALSE(QFile::exists(cwd.filePath("x"))) << "nothing ran the link id";

    // The menu command reads the record beside the executable.
    auto launcher = makeLauncher();
    launcher->awakeFromNib();
    launcher->outlets().helpMenuItem->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(catcher.urls.size(), 3);
    EXPECT_EQ(catcher.urls[2], QUrl("https://help.test.example/suite#from=suite-test"));
}

TEST_F(Launcher, HideMinimisesAndQuitEndsTheRun)
{
    auto launcher = makeLauncher();
    launcher->awakeFromNib();
    launcher->applicationDidFinishLaunching();
    launcher->outlets().hideMenuItem->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(launcher->outlets().window->windowState() & Qt::WindowMinimized);

    // Quitting before the event loop runs has no effect, so the command is queued to fire inside
    // the run started on the next line.
    QTimer::singleShot(0, launcher->outlets().quitMenuItem, &QAction::trigger);
    EXPECT_TRUE(runEndsByItself()) << "Quit ends the application's run";
}

}  // namespace
