// The main window ignores input while UIAction::unSendMainFormEvent is set:
// each dropped event is posted as "VRXMouseDownInWindow" with a copy of it,
// dialogs still get theirs, painting goes on. Otherwise every left press in
// a skinned window is posted once and delivered. The first responder is
// reported to the delegate on every focus change.
#include "WindowsFixture.h"

#include "KAThemeFrame.h"
#include "NSPlayerWindow.h"
#include "VRXCustomComponent.h"
#include "VRXWindow.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QUndoStack>

namespace {

// A view that counts its paint events.
class PaintCounter : public QWidget {
public:
    using QWidget::QWidget;
    // Showing the window may already paint the view, so tests compare this with a value read just
    // before instead of expecting an absolute number.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

// A skinned window with a text field, a button and a painting view.
struct FormWindow {
    // The form name decides how the window is treated: the tests below expect "winMain" to lose
    // its input while the flag is set, and other names to keep it. The window is shown and given
    // time to be exposed before the constructor returns, so tests can send input at once.
    explicit FormWindow(const QString &form, QWidget *parent = nullptr) : window(parent)
    {
        window.setName(form);
        window.setWindowTitle(form);
        window.setGeometry(100, 100, 320, 222);
        field = new VRXTextField(window.contentView());
        field->setGeometry(10, 10, 150, 24);
        button = new VRXButton(window.contentView());
        button->setName("okButton");
        button->setGeometry(10, 50, 80, 24);
        view = new PaintCounter(window.contentView());
        view->setGeometry(10, 90, 40, 40);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }
    VRXWindow window;
    // These three are children of the content view, which deletes them. The pointers do not own
    // anything and are good for as long as the window lives.
    VRXTextField *field;
    VRXButton *button;
    PaintCounter *view;
};

TEST_F(WindowsTest, KeyPressInTheMainWindowIsDroppedAndPostedOnce)
{
    FormWindow main("winMain");
    FormWindow dialog("exportSettings");
    UIAction::unSendMainFormEvent = true;
    // The filter's accessor has to follow the flag set through UIAction, which shows that both
    // read the same state.
    EXPECT_TRUE(WindowEventFilter::unSendMainFormEvent()) << "one flag";

    // QTest hands the key straight to the given widget, so neither window needs the keyboard focus
    // for this test.
    QTest::keyPress(main.field, Qt::Key_A);
    EXPECT_EQ(main.field->text(), QString());
    ASSERT_EQ(posted().size(), 1u);
    // The event that QTest sent is gone by the time the queue is delivered, so the notification
    // must hold a copy of its own. The copy must keep the concrete type as well: one cut down to a
    // plain QEvent would make this cast null.
    const auto *key = dynamic_cast<const QKeyEvent *>(eventOf(posted()[0]));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->type(), QEvent::KeyPress);
    EXPECT_EQ(key->key(), Qt::Key_A);

    QTest::keyPress(dialog.field, Qt::Key_A);
    EXPECT_EQ(dialog.field->text(), "a") << "the dialog gets its keys";
    EXPECT_EQ(posted().size(), 1u);

    // The count is read first because earlier paints are included in it. repaint() paints before
    // it returns, so the comparison needs no pass through the event loop.
    const int paints = main.view->paints;
    main.view->repaint();
    EXPECT_GT(main.view->paints, paints) << "painting goes on";

    UIAction::unSendMainFormEvent = false;
    QTest::keyPress(main.field, Qt::Key_B);
    // The text is "b" and not "ab", so the key dropped earlier is not replayed once the flag is
    // cleared.
    EXPECT_EQ(main.field->text(), "b");
    EXPECT_EQ(posted().size(), 1u) << "keys are not posted without the flag";
}

TEST_F(WindowsTest, MouseWheelContextMenuAndAccessibilityAreRefusedToo)
{
    FormWindow main("winMain");
    int clicks = 0;
    QObject::connect(main.button, &QAbstractButton::clicked, [&] { ++clicks; });
    UIAction::unSendMainFormEvent = true;
    QTest::mouseClick(main.button, Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    // This event and the next two are built by hand and sent synchronously, so the order of the
    // calls is the order expected in the list of types below.
    QWheelEvent wheel(QPointF(5, 5), main.button->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(main.button, &wheel);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), main.button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(main.button, &menu);
    QMouseEvent hover(QEvent::MouseMove, QPointF(6, 6), main.button->mapToGlobal(QPointF(6, 6)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(main.button, &hover);
    std::vector<QEvent::Type> types;
    // posted() delivers the queue once, before the loop starts, and returns a reference to the
    // fixture's vector. The loop body must not process events, since a new notification could then
    // move the elements under the iteration.
    for (const auto &n : posted())
        types.push_back(eventOf(n)->type());
    // The click accounts for the first two types, one post for the press and one for the release.
    // The hover event was sent last and has no entry.
    EXPECT_EQ(types, (std::vector<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::Wheel,
                                                QEvent::ContextMenu}))
        << "a pointer move without a button is dropped without a post";
    // The accessibility action reaches the button without any mouse event, so dropping events
    // would not be enough to stop it.
    QAccessible::queryAccessibleInterface(main.button)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 0) << "the accessibility Press is refused as well";
    UIAction::unSendMainFormEvent = false;
    // The same call now gives a click, which shows that the refusal above came from the flag and
    // not from a button without a press action.
    QAccessible::queryAccessibleInterface(main.button)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowsTest, FlagLeavesOtherSkinnedWindowsAlone)
{
    FormWindow other("converter");
    UIAction::unSendMainFormEvent = true;
    QTest::keyPress(other.field, Qt::Key_C);
    EXPECT_EQ(other.field->text(), "c");
    // Without the flag acting on this window its key is delivered normally, and a delivered key
    // leaves no notification.
    EXPECT_TRUE(posted().empty());
}

TEST_F(WindowsTest, EachLeftPressIsPostedOnceAndDelivered)
{
    FormWindow main("winMain");
    int clicks = 0;
    QObject::connect(main.button, &QAbstractButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(main.button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // A click is a press and a release, but one post is expected: with the flag clear, releases
    // are not reported.
    ASSERT_EQ(posted().size(), 1u);
    EXPECT_EQ(eventOf(posted()[0])->type(), QEvent::MouseButtonPress);

    // A press that the view ignores goes on to its parents: still one post.
    QTest::mousePress(main.view, Qt::LeftButton);
    QTest::mouseRelease(main.view, Qt::LeftButton);
    // The total is one post from the button's click and one from this press. PaintCounter ignores
    // the press, so Qt offers it to the parents in turn; a post per receiver would make the total
    // higher.
    EXPECT_EQ(posted().size(), 2u);
    QTest::mouseClick(main.view, Qt::RightButton);
    EXPECT_EQ(posted().size(), 2u) << "only left presses";
}

TEST_F(WindowsTest, PlayerWindowPostsItselfForEachLeftPress)
{
    NSPlayerWindow player;
    player.setName("playerWindow");
    player.resize(200, 150);
    auto *child = new QWidget(&player);
    child->setGeometry(10, 10, 50, 50);
    player.show();
    (void)QTest::qWaitForWindowExposed(&player);
    // The plain child ignores the press, which then travels up to the player. The second click
    // lands in the middle of the player at about (100, 75), outside the child, and so reaches the
    // window directly.
    QTest::mouseClick(child, Qt::LeftButton);
    QTest::mouseClick(&player, Qt::LeftButton);
    ASSERT_EQ(posted().size(), 2u);
    // The notification's object is the player itself here, not a copy of the event, and it is the
    // player even when the press began on the child.
    EXPECT_EQ(posted()[0].objectPointer(), &player);
    EXPECT_EQ(posted()[1].objectPointer(), &player);
}

// Keeps the reported responders in order of arrival. The pointers are only compared, never
// followed, so the log does not depend on how long the widgets live.
struct ResponderLog : VRXWindowDelegate {
    void windowResponder(QObject *responder) override { responders.push_back(responder); }
    std::vector<QObject *> responders;
};

TEST_F(WindowsTest, FirstResponderIsReportedOnQueriesAndFocusChanges)
{
    // Declared before the windows so that it is destroyed after them: `empty` still has it as its
    // delegate when the test ends.
    ResponderLog log;
    VRXWindow empty;
    empty.setDelegate(&log);
    // The query itself causes the report, so a window that was never shown leaves exactly one
    // entry.
    EXPECT_EQ(empty.firstResponder(), &empty) << "the window when nothing has the keyboard";
    ASSERT_EQ(log.responders.size(), 1u);
    EXPECT_EQ(log.responders.back(), &empty);

    log.responders.clear();
    FormWindow main("winMain");
    main.window.setDelegate(&log);
    main.window.activateWindow();
    // In an inactive window setFocus() merely notes which widget is to get the keyboard later, and
    // no focus change happens. The window must be active before the steps below mean anything.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main.window));
    main.button->setFocus();
    // Activation may report responders of its own, so the test looks at the last entry instead of
    // a total. The check for an empty log comes first because back() needs an element.
    ASSERT_FALSE(log.responders.empty());
    EXPECT_EQ(log.responders.back(), main.button) << "a focus change reports the new responder";
    main.field->setFocus();
    EXPECT_EQ(log.responders.back(), main.field);
    const std::size_t before = log.responders.size();
    EXPECT_EQ(main.window.firstResponder(), main.field);
    EXPECT_EQ(log.responders.size(), before + 1) << "every query reports";
    // A null delegate is allowed and ends the reports: the focus change that follows leaves the
    // count where it was.
    main.window.setDelegate(nullptr);
    main.button->setFocus();
    EXPECT_EQ(log.responders.size(), before + 1);
}

TEST_F(WindowsTest, UndoAndRedoAvailabilityAndTheUndoManager)
{
    VRXWindow window;
    EXPECT_FALSE(window.isCanUndo());
    EXPECT_FALSE(window.isCanRedo());
    window.setIsCanUndo(true);
    window.setIsCanRedo(true);
    EXPECT_TRUE(window.isCanUndo());
    EXPECT_TRUE(window.isCanRedo());
    ASSERT_NE(window.undoManager(), nullptr);
    // Setting the flags above put nothing on the undo stack, so the window's two flags and the
    // manager's own state are separate.
    EXPECT_FALSE(window.undoManager()->canUndo());
    // This holds although the window was neither shown nor activated.
    EXPECT_TRUE(window.isKeyWindow());
}

TEST_F(WindowsTest, WindowsAndViewsHaveTheirRoles)
{
    VRXWindow window;
    window.setName("winMain");
    window.setWindowTitle("CutDesk");
    NSPlayerWindow player;
    player.setName("playerWindow");
    struct Case {
        QWidget *widget;
        QAccessible::Role role;
        QString name;
        QString description;
    };
    // A window with a title shows the title as its accessible name and its own name as the
    // description. The player has no title, so its name appears in both places.
    const Case cases[] = {
        {&window, QAccessible::Window, "CutDesk", "winMain"},
        {window.themeFrame(), QAccessible::TitleBar, "CutDesk", "titleBar"},
        {window.themeFrame()->closeButton(), QAccessible::PushButton, "Close", "closeButton"},
        {&player, QAccessible::Window, "playerWindow", "playerWindow"},
    };
    for (const Case &c : cases) {
        // Adds the row's description to a failure message, as the checks are the same lines for
        // each widget. The null check ends the whole test, so later rows are not looked at after
        // it fails.
        SCOPED_TRACE(c.description.toStdString());
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(c.widget);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(iface->text(QAccessible::Name), c.name);
        EXPECT_EQ(iface->text(QAccessible::Description), c.description);
    }
}

}  // namespace
