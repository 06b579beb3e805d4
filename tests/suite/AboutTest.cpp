// The About window the three applications share: its texts from the product
// information beside the executable (a test record, ProductInfo.txt), its
// fonts and names, its link buttons, its modal run and its reuse.
#include "AboutFormController.h"

#include "NotificationCenter.h"
#include "TestApplication.h"
#include "UIRegistries.h"
#include "UrlCatcher.h"
#include "VRXImageView.h"
#include "VRXTextField.h"
#include "VRXURLButton.h"
#include "VRXWindow.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Counts the close calls, so that a test can tell one call from none or from two.
class CountingDelegate : public AboutFormDelegate {
public:
    void aboutWindowClose() override { ++closes; }
    int closes = 0;
};

class About : public ::testing::Test {
protected:
    // Shows the window modally; `whileShown` runs inside the modal run, and
    // the window's close button ends it.
    void showAndClose(const std::function<void()> &whileShown)
    {
        // Stays false if the modal run returns before the timer has fired, in which case none of
        // the checks in `whileShown` would have run.
        bool ran = false;
        // The timer is set before the modal call, because that call returns only once the window
        // has closed. The event loop of the modal run then fires it. The captured references stay
        // valid, as this function is still waiting.
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(controller_.isRunningModal());
            whileShown();
            ran = true;
            // A failed ASSERT in `whileShown` leaves only that function, so this line is still
            // reached and the modal run ends instead of hanging.
            controller_.fields().winAbout->close();
        });
        controller_.showWindowModal(nullptr);
        EXPECT_TRUE(ran);
        EXPECT_FALSE(controller_.isRunningModal());
        // Closing hides the window but keeps it, which is why fields() can still be used here and
        // at a later showing.
        EXPECT_FALSE(controller_.fields().winAbout->isVisible());
    }

    template <class T>
    T *field(const char *name)
    {
        // Searches all descendants by object name and gives null when the name is absent or
        // belongs to another type, so callers that use the result directly rely on the name being
        // right.
        return controller_.fields().winAbout->findChild<T *>(QString::fromLatin1(name));
    }

    // Declared first, as widgets need a QApplication before they are made and until they are gone.
    TestApplication<QApplication> app_;
    AboutFormController controller_;
    CountingDelegate delegate_;
};

TEST_F(About, TheRecordsTextsStandUnderTheirNames)
{
    controller_.setDelegate(&delegate_);
    showAndClose([&] {
        const struct {
            const char *name;
            const char *text;
            double pointSize;  // 0: any
        } texts[] = {
            {"winAbout.txfldVersionTitle", "2.5.1", 14.0},
            {"winAbout.txfldBuildDate", "2026-01-02", 12.0},
            {"winAbout.txfldCopyright", "Copyright (c) 2026 Test Makers.", 0},
            {"winAbout.txtDeveloped", "Developed by Kestrava Studio", 0},
            {"winAbout.labHomePage", "Home Page:", 0},
            {"winAbout.labSupport", "Support:", 0},
        };
        // A failed ASSERT in this loop also skips the links and window checks below, since all
        // share one lambda.
        for (const auto &t : texts) {
            SCOPED_TRACE(t.name);
            auto *text = field<VRXTextField>(t.name);
            ASSERT_TRUE(text);
            EXPECT_EQ(text->text(), t.text);
            // The control's name doubles as its accessible description, so assistive tools can
            // find it too.
            EXPECT_EQ(text->accessibleDescription(), t.name);
            EXPECT_TRUE(text->isReadOnly());
            if (t.pointSize > 0) {
                EXPECT_DOUBLE_EQ(text->font().pointSizeF(), t.pointSize);
            }
        }
        const struct {
            const char *name;
            const char *address;
        } links[] = {{"winAbout.btHomePage", "https://home.test.example/"},
                     {"winAbout.btSupportPage", "https://support.test.example/ask"}};
        for (const auto &l : links) {
            SCOPED_TRACE(l.name);
            auto *link = field<VRXURLButton>(l.name);
            ASSERT_TRUE(link);
            // The button shows the plain address; the link ID is kept apart and joins it only when
            // the link is opened.
            EXPECT_EQ(link->text(), l.address);
            EXPECT_EQ(link->linkID(), "suite-test");
            EXPECT_FALSE(link->isBordered());
            // Screen readers are told that this is a link, though the class is a button.
            EXPECT_EQ(QAccessible::queryAccessibleInterface(link)->role(), QAccessible::Link);
        }
        EXPECT_TRUE(field<VRXImageView>("winAbout.winAboutBackground"));
        VRXWindow *window = controller_.fields().winAbout;
        EXPECT_EQ(window->objectName(), "winAbout");
        EXPECT_EQ(window->windowTitle(), "");
        EXPECT_TRUE(window->isModal()) << "application-modal";
        // The window is registered under its own name both as form and as component.
        EXPECT_EQ(UIComponentDB::getInstance().getComponent("winAbout", "winAbout"), window);
        EXPECT_FALSE(UIComponentDB::getInstance().getComponent("winAbout", "winAbout.btHomePage"))
            << "the window alone is registered";
        window->grab().save(QStringLiteral(CUTDESK_SCREENSHOT_DIR "/about-window.png"));
    });
    // Checked after the run: the delegate hears of the closing once, not again when the modal run
    // ends.
    EXPECT_EQ(delegate_.closes, 1) << "aboutWindowClose";
}

TEST_F(About, ALinkButtonsPressOpensItsAddressWithTheLinkId)
{
    // Made before the window is shown, so the presses below reach the catcher.
    UrlCatcher catcher({"https"});
    showAndClose([&] {
        // The two links are pressed in different ways, by mouse and through the accessibility
        // action, and both have to open the address.
        QTest::mouseClick(field<VRXURLButton>("winAbout.btHomePage"), Qt::LeftButton);
        QAccessible::queryAccessibleInterface(field<VRXURLButton>("winAbout.btSupportPage"))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
    });
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0], QUrl("https://home.test.example/#from=suite-test"));
    EXPECT_EQ(catcher.urls[1], QUrl("https://support.test.example/ask#from=suite-test"));
}

TEST_F(About, ASecondShowingReusesTheLayoutAndItsTexts)
{
    controller_.setDelegate(&delegate_);
    VRXWindow *first = nullptr;
    showAndClose([&] {
        first = controller_.fields().winAbout;
        // The changed text serves as a marker: filling the window again would put "2.5.1" back.
        field<VRXTextField>("winAbout.txfldVersionTitle")->setText("changed meanwhile");
    });
    // Posted while the window is hidden. The controller only notes the change, and the flag is
    // already set when the call returns.
    notifications::NotificationCenter::defaultCenter().postNotificationImmediately(
        notifications::Notification(QStringLiteral("skinDidChange")));
    EXPECT_TRUE(controller_.skinIsChange()) << "re-skinned at the next showing";
    showAndClose([&] {
        EXPECT_EQ(controller_.fields().winAbout, first) << "the layout is loaded once";
        EXPECT_EQ(field<VRXTextField>("winAbout.txfldVersionTitle")->text(), "changed meanwhile")
            << "the texts are filled once";
        // By the time the window is up again the noted change has been dealt with and the flag
        // cleared, while the window and its texts stayed as they were.
        EXPECT_FALSE(controller_.skinIsChange());
    });
    EXPECT_EQ(delegate_.closes, 2);
}

}  // namespace
