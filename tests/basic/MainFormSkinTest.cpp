// The main window's skin steps: the merge check box's white title, the
// profile button's set-up, and the drawer button's images from the skin,
// read again after a skin change.
#include "KstMainWindow.h"
#include "MainFormFixture.h"
#include "NotificationCenter.h"
#include "UISkinAction.h"
#include "VRXCustomComponent.h"
#include "VRXProfileButton.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// The images are painted to disk and the expected colours read back from the same files, so the
// tests compare what a button holds with the skin itself, not with fixed colour values.
class MainFormSkin : public MainWindowFixture {
protected:
    // A style folder whose form images "name".png are one colour each.
    void paintFormImages(const QColor &colour)
    {
        QDir().mkpath(home_.filePath("skin/style/form"));
        UISkinAction::skinPath = home_.filePath("skin");
        UISkinAction::skinStylePath = "style";
        // Each image gets its own shade, from 100 for "right" to 150 for "left-move", so a button
        // showing the wrong image of the right skin still fails.
        int shade = 0;
        for (const char *name : {"right", "right-down", "rigth-move", "left", "left-down", "left-move"}) {
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(colour.lighter(100 + 10 * shade++));
            ASSERT_TRUE(image.save(home_.filePath(QString("skin/style/form/%1.png").arg(name))));
        }
    }
    // A null image gives 0, which no painted pixel equals, since RGB32 pixels read back with full
    // alpha.
    static QRgb colourOf(const QImage &image) { return image.isNull() ? 0 : image.pixel(0, 0); }
    QRgb formColour(const char *name)
    {
        return QImage(home_.filePath(QString("skin/style/form/%1.png").arg(name))).pixel(0, 0);
    }
};

// Nothing is set here: these values must stand once SetUp has started the controller.
TEST_F(MainFormSkin, MergeTitleAndProfileButton)
{
    const VRXAttributedString title = w().cbMergefile->attributedTitle();
    EXPECT_EQ(title.text, "Merge into one file");
    EXPECT_EQ(title.attributes.color, QColor(Qt::white));
    EXPECT_TRUE(w().btProfile->isShowTitle());
    EXPECT_EQ(w().btProfile->bezelStyle(), 2);
    EXPECT_EQ(w().btProfile->buttonType(), 5);
}

TEST_F(MainFormSkin, DrawerButtonImagesFollowTheDrawerAndTheSkin)
{
    paintFormImages(Qt::darkBlue);
    struct Case {
        bool open;
        const char *normal, *alternate, *hover;
    } cases[] = {{true, "left", "left-down", "left-move"}, {false, "right", "right-down", "rigth-move"}};
    // The closed case runs last, so the drawer is still closed for the skin change below, which
    // therefore expects "right".
    for (const Case &c : cases) {
        controller_->setDrawerOpen(c.open);
        EXPECT_EQ(colourOf(w().btOpenDrawer->getNormalImage()), formColour(c.normal)) << c.normal;
        EXPECT_EQ(colourOf(w().btOpenDrawer->getAlternateImage()), formColour(c.alternate)) << c.alternate;
        EXPECT_EQ(colourOf(w().btOpenDrawer->getMoveImage()), formColour(c.hover)) << c.hover;
    }
    // A skin change reads the images again.
    paintFormImages(Qt::darkGreen);
    // The same paths now hold green images, and no event loop runs before the check, so the button
    // must have its new image when this call returns.
    notifications::NotificationCenter::defaultCenter().postNotificationImmediately(
        notifications::Notification("skinDidChange"));
    EXPECT_EQ(colourOf(w().btOpenDrawer->getNormalImage()), formColour("right"));
}

}  // namespace
