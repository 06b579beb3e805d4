// The Basic editor's main window at start-up: its component names in order,
// the registrations in the form "winKstMain" in order (the unregistered
// names absent), the menu titles, the back item over the argument cases,
// the player state, and the settings written when the application quits.
#include "FormRegistry.h"
#include "KstMainWindow.h"
#include "MainFormController.h"
#include "MainFormFixture.h"
#include "MainWindowNames.h"
#include "UIAction.h"
#include "UIRegistries.h"
#include "UrlCatcher.h"
#include "VRXCustomComponent.h"
#include "VRXWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

using MainFormStart = MainFormFixture;

// Starts the Basic editor's main form the way the application does and checks what a user, the
// skin or another window then finds in it. Each test builds its own MainFormController and calls
// awakeFromNib before it reads the window, the form or the registry. The expected names come from
// the tables in MainWindowNames.h, while mainAppPath and the output format are static and so
// shared between tests. The last test runs the real event loop to its end, because the settings
// are written on quitting.
TEST_F(MainFormStart, NamesTheSeventyNineComponentsInOrder)
{
    EXPECT_EQ(std::size(basicwindownames::kComponentNames), 79u);
    MainFormController controller;
    controller.awakeFromNib();
    // Each name is borne by a live component found by it in the window.
    for (const char *name : basicwindownames::kComponentNames) {
        SCOPED_TRACE(name);
        // findChild searches only the descendants, so the window's own name has to be matched
        // separately.
        QObject *found = qstrcmp(name, "winKstMain") == 0
                             ? controller.window()
                             : controller.window()->findChild<QObject *>(QString::fromLatin1(name));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->objectName(), QString::fromLatin1(name));
        // Only widgets carry an accessible description; for any other object the name alone is
        // checked.
        if (auto *widget = qobject_cast<QWidget *>(found)) {
            EXPECT_EQ(widget->accessibleDescription(), QString::fromLatin1(name));
        }
    }
}

TEST_F(MainFormStart, RegistersTheFortyComponentsInOrder)
{
    MainFormController controller;
    controller.awakeFromNib();
    QStringList registered;
    for (const char *name : basicwindownames::kRegisteredNames)
        registered << QString::fromLatin1(name);
    ASSERT_EQ(registered.size(), 40);
    // List equality compares element by element, so a missing, extra or swapped registration fails
    // here.
    EXPECT_EQ(testsupport::RegisteredNames("winKstMain"), registered);
    for (const QString &name : registered) {
        SCOPED_TRACE(name.toStdString());
        QObject *component = UIAction::getComponentFromForm("winKstMain", name);
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->objectName(), name);
    }
    // The other 39 of the 79 names exist in the window but must give null when looked up in the
    // form.
    for (const char *name : basicwindownames::kComponentNames) {
        if (!registered.contains(QString::fromLatin1(name))) {
            EXPECT_EQ(UIAction::getComponentFromForm("winKstMain", QString::fromLatin1(name)), nullptr) << name;
        }
    }
    // Both halves of the lookup count: an unknown name in a known form and a known name in an
    // unknown form each give null.
    EXPECT_EQ(UIAction::getComponentFromForm("winKstMain", "winKstMain.nothing"), nullptr);
    EXPECT_EQ(UIAction::getComponentFromForm("winNothing", "winKstMain.otlvMain"), nullptr);
}

TEST_F(MainFormStart, MenusPlayerStateAndTheBackItem)
{
    struct Case {
        const char *what;
        QString mainAppPath;
        bool backShown;
    } cases[] = {
        {"started alone", QString(), false},
        {"started by the launcher", "/s/CutDeskSuite.app/CutDeskSuite", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's setup runs once per test, but this loop starts two windows, so the form is
        // cleared before each.
        clearForm();
        // Must be set before start-up, since the back item is checked right after awakeFromNib: an
        // empty path hides it, a launcher path shows it.
        MainFormController::mainAppPath = c.mainAppPath;
        MainFormController controller;
        controller.awakeFromNib();
        const KstMainWindow &w = controller.form();
        EXPECT_EQ(MainFormController::isPlaying, 3);
        EXPECT_EQ(MainFormController::kProductName, "CutDesk Lite");
        EXPECT_EQ(controller.window()->windowTitle(), "CutDesk Lite");
        EXPECT_EQ(w.backMenuItem->isVisible(), c.backShown);
        const QString product = MainFormController::kProductName;
        EXPECT_EQ(w.aboutMenuItem->text(), "About " + product);
        EXPECT_EQ(w.hideMenuItem->text(), "Hide " + product);
        EXPECT_EQ(w.quitMenuItem->text(), "Quit " + product);
        EXPECT_EQ(w.helpMenu->objectName(), "winKstMain.helpMenu");
        EXPECT_EQ(w.btMainPhoto->toolTip(), "SnapShot");
        EXPECT_EQ(w.txtfldOutputPath->text(), UIAction::kDefOutputPath);
        EXPECT_EQ(w.tblvDrawer->size(), QSize(228, 553));
    }
    // The path is static and outlives this test; left set, it would show the back item in later
    // tests.
    MainFormController::mainAppPath = QString();
}

TEST_F(MainFormStart, HelpAndSupportOpenTheRecordsPagesWithTheLinkId)
{
    MainFormController controller;
    controller.awakeFromNib();
    // Has to stand before the first trigger, as the checks below read the addresses it collects.
    UrlCatcher catcher({"https"});
    controller.form().helpMenuItem->trigger();
    controller.form().btOpenHelp->click();
    controller.form().supportMenuItem->trigger();
    // Stops the test on a wrong count, because the next lines index the list.
    ASSERT_EQ(catcher.urls.size(), 3);
    EXPECT_EQ(catcher.urls[0].toString(), "https://www.kestrava.example/cutdesk-lite/help#from=cutdesk-lite-linux");
    EXPECT_EQ(catcher.urls[1], catcher.urls[0]);
    EXPECT_EQ(catcher.urls[2].toString(),
              "https://www.kestrava.example/cutdesk-lite/support#from=cutdesk-lite-linux");
}

TEST_F(MainFormStart, BackWithoutTheLauncherStaysOpen)
{
    // Set here explicitly, so the result does not depend on which test ran before.
    MainFormController::mainAppPath = QString();
    MainFormController controller;
    controller.awakeFromNib();
    bool quit = false;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] { quit = true; });
    controller.backToMainPage();
    QCoreApplication::processEvents();
    EXPECT_FALSE(quit);
}

TEST_F(MainFormStart, QuittingWritesTheSettingsFile)
{
    MainFormController controller;
    controller.awakeFromNib();
    UIAction::photoOutputFormat = "png";
    // Removes a file saved earlier, so the text checked at the end must come from the quit.
    QFile::remove(SettingsFile::configPath());
    // A direct quit before exec would have no effect, as no event loop runs yet; the queued call
    // is delivered once exec has started.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    QApplication::exec();
    EXPECT_TRUE(userCopy().contains("<photooutputformat>png</photooutputformat>")) << userCopy().toStdString();
}

}  // namespace
