// The menu commands: help and support pages with the record's link id, the
// window's undo state from its first responder, and the update check.
#include "ShellFixture.h"

#include "UrlCatcher.h"
#include "VRXButton.h"
#include "VRXPlainWidgets.h"
#include "VRXWindow.h"
#include "VRXtimeAxisView.h"
#include "VRXtimeParentView.h"

#include <QUndoCommand>
#include <QSignalSpy>
#include <QUndoStack>

namespace {

using ShellMenusTest = ShellFixture;

TEST_F(ShellMenusTest, HelpAndSupportOpenTheRecordsPagesWithTheLinkId)
{
    MainController &c = start();
    UrlCatcher catcher({"https"});
    c.outlets().helpMenuItem->trigger();
    c.outlets().supportMenuItem->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0].toString(), "https://www.kestrava.example/cutdesk/help#from=cutdesk-linux");
    EXPECT_EQ(catcher.urls[1].toString(), "https://www.kestrava.example/cutdesk/support#from=cutdesk-linux");
}

TEST_F(ShellMenusTest, TheWindowTakesTheUndoStateOfItsFirstResponder)
{
    MainController &c = start();
    VRXWindow *window = c.outlets().window;
    window->undoManager()->push(new QUndoCommand("edit"));
    c.windowResponder(window);
    EXPECT_TRUE(window->isCanUndo());
    EXPECT_FALSE(window->isCanRedo());
    window->undoManager()->undo();
    // Another responder leaves the state as it was.
    c.windowResponder(c.outlets().playButton);
    EXPECT_TRUE(window->isCanUndo());
    c.windowResponder(window);
    EXPECT_FALSE(window->isCanUndo());
    EXPECT_TRUE(window->isCanRedo());
}

// A timeline row as first responder answers with the window's undo stack
// (its container's), which the rows share.
TEST_F(ShellMenusTest, ATimelineRowAsFirstResponderGivesTheWindowTheUndoState)
{
    MainController &c = startWithTimeline();
    VRXWindow *window = c.outlets().window;
    VRXtimeAxisView *row = c.timeParentView()->getVideoTimeView();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->undoManager(), window->undoManager());
    window->undoManager()->push(new QUndoCommand("edit"));
    c.windowResponder(row);
    EXPECT_TRUE(window->isCanUndo());
    EXPECT_FALSE(window->isCanRedo());
    window->undoManager()->undo();
    c.windowResponder(c.timeParentView()->getTimeViewByID("AxisAudio"));
    EXPECT_FALSE(window->isCanUndo());
    EXPECT_TRUE(window->isCanRedo());
}

TEST_F(ShellMenusTest, TheBackCommandWithoutTheLauncherDoesNothing)
{
    MainController &c = start();
    QSignalSpy quits(&c, &MainController::willTerminate);
    c.backToMainPage();
    QCoreApplication::processEvents();
    EXPECT_EQ(quits.count(), 0);
}

}  // namespace
