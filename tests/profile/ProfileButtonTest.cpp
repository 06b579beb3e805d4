// The profile picker over the shipped profiles: the menu lists them in file
// order under their names, selecting by name tells no delegate, a pick in
// the open menu tells it once after the selection changed, an unknown name
// gives null; assistive technology finds the menu under the button and
// picks a profile by name through the same path.
#include "TestApplication.h"
#include "TestSupport.h"
#include "VRXProfileButton.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Drives the profile picker button over the shipped profile folder, by direct calls, by mouse and
// keyboard, and through the accessibility interface. Each test builds its own Picker, which loads
// the folder and attaches a delegate that records what it is told. Tests that pick from the open
// menu must arrange the pick beforehand or from a timer, because the menu runs a nested event
// loop. The recorded lists then show how often the delegate was called and what was selected at
// that moment.
const QString kShippedProfileFolder = QStringLiteral("Resources/profile");

// Records two lists in step: the profile handed over, and the selection the button reports during
// that same call. Comparing them shows whether the selection changed before the delegate was told.
class RecordingDelegate : public VRXProfileDelegate {
public:
    explicit RecordingDelegate(VRXProfileButton *button) : button_(button) {}
    void OnProfileSelect(const std::shared_ptr<const VRXProfileDataInfo> &profile) override
    {
        // A null profile is recorded as an empty name, so such a call still shows up in the count.
        picked.push_back(profile ? profile->DisplayName : QString());
        selectionDuringCall.push_back(button_->getSelProfileName());
    }
    QStringList picked;
    QStringList selectionDuringCall;

private:
    // Not owned; the button has to outlive the calls made to this delegate.
    VRXProfileButton *button_;
};

// Member order matters: a widget needs a QApplication to exist first, so app is declared before
// button, and delegate follows because it takes the button's address.
struct Picker {
    TestApplication<QApplication> app;
    VRXProfileButton button;
    RecordingDelegate delegate{&button};
    Picker()
    {
        button.setName(QStringLiteral("winSet.profileButton"));
        button.setProfilePath(kShippedProfileFolder, QString(), QString());
        button.setProfileDelegate(&delegate);
    }
};

}  // namespace

TEST(ProfileButtonTest, TheMenuListsTheShippedProfilesByName)
{
    Picker p;
    const QList<QAction *> actions = p.button.profileMenu()->actions();
    ASSERT_EQ(actions.size(), qsizetype(p.button.profiles().size()));
    // Equal sizes alone would also hold for an empty menu, so this makes sure that the folder was
    // really loaded before actions[0] is read.
    ASSERT_GE(actions.size(), 10);
    EXPECT_EQ(actions[0]->text(), "MPEG-4 AVC");
    for (qsizetype i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actions[i]->text(), p.button.profiles()[size_t(i)]->DisplayName);
        // The open-menu test below finds its action by object name, so it relies on this equality.
        EXPECT_EQ(actions[i]->objectName(), actions[i]->text());
        QAccessibleInterface *item = QAccessible::queryAccessibleInterface(actions[i]);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->role(), QAccessible::MenuItem);
        EXPECT_EQ(item->text(QAccessible::Name), actions[i]->text());
        EXPECT_EQ(item->text(QAccessible::Description), actions[i]->text());
    }
    EXPECT_EQ(p.button.objectName(), "winSet.profileButton");
    EXPECT_EQ(p.button.accessibleDescription(), "winSet.profileButton");
}

TEST(ProfileButtonTest, SelectingByNameTellsNoDelegate)
{
    Picker p;
    // Loading the profiles selects none of them.
    EXPECT_EQ(p.button.getSelProfileName(), QString());
    EXPECT_TRUE(p.button.setSelProfileByName(QStringLiteral("MPEG-4 AVC")));
    EXPECT_EQ(p.button.getSelProfileName(), "MPEG-4 AVC");
    EXPECT_EQ(p.button.text(), "MPEG-4 AVC");
    // A failed lookup returns false and keeps the earlier selection instead of clearing it.
    EXPECT_FALSE(p.button.setSelProfileByName(QStringLiteral("No Such Profile")));
    EXPECT_EQ(p.button.getSelProfileName(), "MPEG-4 AVC");
    // Covers both calls above, the one that selected and the one that failed.
    EXPECT_TRUE(p.delegate.picked.isEmpty());
    // Hiding the title empties the button's text only; the profile name stays readable in the tool
    // tip.
    p.button.setIsShowTitle(false);
    EXPECT_EQ(p.button.text(), QString());
    EXPECT_EQ(p.button.toolTip(), "MPEG-4 AVC");
}

TEST(ProfileButtonTest, APickInTheOpenMenuTellsTheDelegateOnceAfterSelecting)
{
    Picker p;
    p.button.setSelProfileByName(QStringLiteral("MPEG-4 AVC"));
    p.button.show();
    bool menuWasOpen = false;
    // The menu runs its own loop while open: the pick is made inside it.
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        menuWasOpen = menu == p.button.profileMenu();
        if (!menu)
            return;
        // findChild searches by object name among the menu's children, so the action has to be
        // owned by the menu.
        QAction *wav = menu->findChild<QAction *>(QStringLiteral("WAV Audio"));
        if (!wav) {
            // Closing the menu ends its loop, so the click below returns and the test fails on its
            // expectations instead of hanging.
            menu->close();
            return;
        }
        // Return triggers the active action, so the wanted one has to be made active first.
        menu->setActiveAction(wav);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // Returns only after the menu has closed. The timer must therefore be queued before this line;
    // queued after it, nothing would make the pick.
    QTest::mouseClick(&p.button, Qt::LeftButton);
    EXPECT_TRUE(menuWasOpen);
    EXPECT_EQ(p.delegate.picked, QStringList({"WAV Audio"}));
    // "MPEG-4 AVC" was selected before the click, so a delegate told too early would have recorded
    // that name here.
    EXPECT_EQ(p.delegate.selectionDuringCall, QStringList({"WAV Audio"}));
    EXPECT_EQ(p.button.getSelProfileName(), "WAV Audio");
    EXPECT_EQ(p.button.text(), "WAV Audio");
}

namespace {

// The child of `parent` with that accessible name, or null.
QAccessibleInterface *childNamed(QAccessibleInterface *parent, const QString &name)
{
    // A null parent skips the loop and gives null, so callers can pass the result of child(0)
    // unchecked. If names repeat, the first child wins.
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (QAccessibleInterface *child = parent->child(i); child && child->text(QAccessible::Name) == name)
            return child;
    return nullptr;
}

}  // namespace

TEST(ProfileButtonTest, AssistiveTechnologyFindsTheMenuAndItsProfilesUnderTheButton)
{
    Picker p;
    p.button.setSelProfileByName(QStringLiteral("MPEG-4 AVC"));
    // Interfaces from this query belong to Qt's accessibility cache, so the tests never delete
    // them.
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(&p.button);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->role(), QAccessible::ButtonMenu);
    EXPECT_EQ(button->text(QAccessible::Name), "MPEG-4 AVC");
    EXPECT_EQ(button->text(QAccessible::Description), "winSet.profileButton");
    EXPECT_TRUE(button->state().hasPopup);
    // The menu has not been opened, yet it must already be reachable as the button's child below.
    EXPECT_FALSE(button->state().expanded);
    ASSERT_EQ(button->childCount(), 1);
    QAccessibleInterface *menu = button->child(0);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->role(), QAccessible::PopupMenu);
    EXPECT_EQ(menu->text(QAccessible::Description), "winSet.profileButton.menu");
    EXPECT_EQ(button->indexOfChild(menu), 0);
    EXPECT_EQ(menu->parent()->object(), &p.button);
    // One accessible child for each profile, with no separators or extra entries.
    ASSERT_EQ(menu->childCount(), int(p.button.profiles().size()));
    for (const auto &profile : p.button.profiles()) {
        SCOPED_TRACE(profile->DisplayName.toStdString());
        QAccessibleInterface *item = childNamed(menu, profile->DisplayName);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->role(), QAccessible::MenuItem);
        EXPECT_EQ(item->parent()->object(), p.button.profileMenu());
        // The checked state follows the selection: true for "MPEG-4 AVC" and false for every other
        // profile.
        EXPECT_EQ(item->state().checked, profile->DisplayName == "MPEG-4 AVC");
    }
    // Changing the selection renames the button for a listener.
    p.button.setSelProfileByName(QStringLiteral("WAV Audio"));
    // Asked through the interface fetched before the change, so the name has to be read live and
    // not kept from the first query.
    EXPECT_EQ(button->text(QAccessible::Name), "WAV Audio");
}

TEST(ProfileButtonTest, PressingTheButtonThenAProfileByNamePicksItOnceAndClosesTheMenu)
{
    Picker p;
    p.button.setSelProfileByName(QStringLiteral("MPEG-4 AVC"));
    p.button.show();
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(&p.button);
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->actionInterface());
    EXPECT_TRUE(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QMenu *menu = p.button.profileMenu();
    bool expandedWhileOpen = false;
    bool itemPressed = false;
    // The press answers at once; the menu opens after it and runs its own
    // loop, inside which the item is pressed as a screen reader does.
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Had the menu opened inside doAction, its loop would have held the test there, before the
    // poll timer below exists.
    EXPECT_FALSE(menu->isVisible());
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The timer keeps firing, so ticks before the menu appears and ticks after the item was
        // pressed must do nothing.
        if (itemPressed || !menu->isVisible())
            return;
        // Read before the press, because picking the item closes the menu and collapses the button
        // again.
        expandedWhileOpen = button->state().expanded;
        QAccessibleInterface *item = childNamed(button->child(0), QStringLiteral("FLAC Audio"));
        if (!item || !item->actionInterface()) {
            // Ends the menu's loop without setting itemPressed, so the wait below runs out and
            // reports a failure.
            menu->hide();
            return;
        }
        // Set before the press, so a tick that arrives while the press is being handled cannot
        // press the item a second time.
        itemPressed = true;
        item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    });
    poll.start(1);
    // Both conditions are needed: the menu is also invisible before it first opens.
    EXPECT_TRUE(QTest::qWaitFor([&] { return itemPressed && !menu->isVisible(); }, testsupport::kHangMs));
    poll.stop();
    EXPECT_TRUE(expandedWhileOpen);
    EXPECT_EQ(p.delegate.picked, QStringList({"FLAC Audio"}));
    EXPECT_EQ(p.delegate.selectionDuringCall, QStringList({"FLAC Audio"}));
    EXPECT_EQ(p.button.text(), "FLAC Audio");
    EXPECT_FALSE(button->state().expanded);
}

TEST(ProfileButtonTest, PressingADisabledPickerOpensNothing)
{
    Picker p;
    p.button.show();
    p.button.setEnabled(false);
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(&p.button);
    ASSERT_TRUE(button && button->actionInterface());
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // An enabled button opens its menu after doAction has returned, so a hidden menu proves
    // something only once pending events have run.
    QCoreApplication::processEvents();
    EXPECT_FALSE(p.button.profileMenu()->isVisible());
    EXPECT_TRUE(p.delegate.picked.isEmpty());
}

TEST(ProfileButtonTest, AnUnknownNameGivesNull)
{
    Picker p;
    EXPECT_EQ(p.button.getProfileByName(QStringLiteral("No Such Profile")), nullptr);
    EXPECT_EQ(p.button.getProfileByName(QString()), nullptr);
    // A name that does exist shows that the nulls above come from the names and not from an empty
    // list.
    const auto wav = p.button.getProfileByName(QStringLiteral("WAV Audio"));
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->type, 1);
}

TEST(ProfileButtonTest, LookSettersMapToTheNearestQtLook)
{
    Picker p;
    p.button.setBordered(false);
    EXPECT_TRUE(p.button.isFlat());
    // Type 5 leaves the button not checkable and type 6 makes it checkable, so the pair shows that
    // the number passed in decides.
    p.button.setButtonType(5);
    EXPECT_FALSE(p.button.isCheckable());
    p.button.setButtonType(6);
    EXPECT_TRUE(p.button.isCheckable());
    p.button.setBezelStyle(2);
    EXPECT_EQ(p.button.bezelStyle(), 2);
    // A missing folder gives an empty picker, not a failure.
    p.button.setProfilePath(QStringLiteral("/nonexistent/profiles"), QString(), QString());
    // The new path replaces the profiles loaded by Picker, and the menu is emptied along with the
    // list.
    EXPECT_TRUE(p.button.profiles().empty());
    EXPECT_TRUE(p.button.profileMenu()->actions().isEmpty());
    EXPECT_EQ(p.button.getSelProfileName(), QString());
}
