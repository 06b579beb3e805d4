// The profile picker over the shipped profiles: the menu lists them in file
// order under their names, selecting by name tells no delegate, a pick in
// the open menu tells it once after the selection changed, an unknown name
// gives null.
#include "TestApplication.h"
#include "VRXProfileButton.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString kFolder = QStringLiteral("Resources/profile");

class RecordingDelegate : public VRXProfileDelegate {
public:
    explicit RecordingDelegate(VRXProfileButton *button) : button_(button) {}
    void OnProfileSelect(const std::shared_ptr<const VRXProfileDataInfo> &profile) override
    {
        picked.push_back(profile ? profile->DisplayName : QString());
        selectionDuringCall.push_back(button_->getSelProfileName());
    }
    QStringList picked;
    QStringList selectionDuringCall;

private:
    VRXProfileButton *button_;
};

struct Picker {
    TestApplication<QApplication> app;
    VRXProfileButton button;
    RecordingDelegate delegate{&button};
    Picker()
    {
        button.setName(QStringLiteral("winSet.profileButton"));
        button.setProfilePath(kFolder, QString(), QString());
        button.setProfileDelegate(&delegate);
    }
};

}  // namespace

TEST(ProfileButtonTest, TheMenuListsTheShippedProfilesByName)
{
    Picker p;
    const QList<QAction *> actions = p.button.profileMenu()->actions();
    ASSERT_EQ(actions.size(), qsizetype(p.button.profiles().size()));
    ASSERT_GE(actions.size(), 10);
    EXPECT_EQ(actions[0]->text(), "MPEG-4 AVC");
    for (qsizetype i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actions[i]->text(), p.button.profiles()[size_t(i)]->DisplayName);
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
    EXPECT_EQ(p.button.getSelProfileName(), QString());
    EXPECT_TRUE(p.button.setSelProfileByName(QStringLiteral("MPEG-4 AVC")));
    EXPECT_EQ(p.button.getSelProfileName(), "MPEG-4 AVC");
    EXPECT_EQ(p.button.text(), "MPEG-4 AVC");
    EXPECT_FALSE(p.button.setSelProfileByName(QStringLiteral("No Such Profile")));
    EXPECT_EQ(p.button.getSelProfileName(), "MPEG-4 AVC");
    EXPECT_TRUE(p.delegate.picked.isEmpty());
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
        QAction *wav = menu->findChild<QAction *>(QStringLiteral("WAV Audio"));
        if (!wav) {
            menu->close();
            return;
        }
        menu->setActiveAction(wav);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::mouseClick(&p.button, Qt::LeftButton);
    EXPECT_TRUE(menuWasOpen);
    EXPECT_EQ(p.delegate.picked, QStringList({"WAV Audio"}));
    EXPECT_EQ(p.delegate.selectionDuringCall, QStringList({"WAV Audio"}));
    EXPECT_EQ(p.button.getSelProfileName(), "WAV Audio");
    EXPECT_EQ(p.button.text(), "WAV Audio");
}

TEST(ProfileButtonTest, AnUnknownNameGivesNull)
{
    Picker p;
    EXPECT_EQ(p.button.getProfileByName(QStringLiteral("No Such Profile")), nullptr);
    EXPECT_EQ(p.button.getProfileByName(QString()), nullptr);
    const auto wav = p.button.getProfileByName(QStringLiteral("WAV Audio"));
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->type, 1);
}

TEST(ProfileButtonTest, LookSettersMapToTheNearestQtLook)
{
    Picker p;
    p.button.setBordered(false);
    EXPECT_TRUE(p.button.isFlat());
    p.button.setButtonType(5);
    EXPECT_FALSE(p.button.isCheckable());
    p.button.setButtonType(6);
    EXPECT_TRUE(p.button.isCheckable());
    p.button.setBezelStyle(2);
    EXPECT_EQ(p.button.bezelStyle(), 2);
    // A missing folder gives an empty picker, not a failure.
    p.button.setProfilePath(QStringLiteral("/nonexistent/profiles"), QString(), QString());
    EXPECT_TRUE(p.button.profiles().empty());
    EXPECT_TRUE(p.button.profileMenu()->actions().isEmpty());
    EXPECT_EQ(p.button.getSelProfileName(), QString());
}
