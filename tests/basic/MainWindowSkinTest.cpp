// The Basic editor's main window skinned from the skin beside the test (the
// default skin with the Basic editor's forms), offscreen: the form's size,
// every control the form places inside the content, the crop view beside
// the preview over the player's well, the inner views and the drawer
// button's images; pictures of the window with the drawer closed and open
// are saved in the test's folder.
#include "KstMainWindow.h"
#include "MainFormController.h"
#include "MainFormFixture.h"
#include "MainWindowNames.h"
#include "PictureChecks.h"
#include "UIAction.h"
#include "UISkinAction.h"
#include "VRXCustomComponent.h"
#include "VRXWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MainWindowSkin : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        // The bundle of the test's settings gets the skin built beside the test.
        ASSERT_TRUE(QFile::link(QCoreApplication::applicationDirPath() + "/Resources/skin",
                                home_.filePath("bundle/skin")));
        UISkinAction::skinStyle = "default";
        controller_ = std::make_unique<MainFormController>();
        controller_->awakeFromNib();
    }
    const KstMainWindow &w() { return controller_->form(); }

    // Saves a picture of the window beside the test's other files; returns it.
    QImage save(const QString &name)
    {
        QApplication::processEvents();
        const QImage picture = w().window->grab().toImage();
        EXPECT_FALSE(picture.isNull());
        const QString folder = qEnvironmentVariable("CUTDESK_SCREENSHOT_DIR", home_.path());
        QDir().mkpath(folder);
        EXPECT_TRUE(picture.save(folder + "/" + name));
        return picture;
    }

    std::unique_ptr<MainFormController> controller_;
};

TEST_F(MainWindowSkin, TheFormLaysOutEveryControlOfTheContent)
{
    ASSERT_NE(UISkinAction::currentForm("winKstMain"), nullptr);
    const QWidget *content = w().window->contentView();
    EXPECT_EQ(content->size(), QSize(960, 600));
    const QRect area = content->rect();
    int placed = 0;
    for (const char *component : basicwindownames::kComponentNames) {
        const QString name = QString::fromLatin1(component);
        const QString outlet = name.section('.', 1);
        auto *widget = qobject_cast<QWidget *>(w().outlet(outlet));
        if (!widget || widget->parentWidget() != content)
            continue;
        SCOPED_TRACE(name.toStdString());
        ++placed;
        EXPECT_EQ(widget->objectName(), name);
        EXPECT_FALSE(widget->geometry().isEmpty());
        EXPECT_TRUE(area.contains(widget->geometry()));
    }
    EXPECT_EQ(placed, 73);

    // The crop view and the preview share the player's well side by side.
    const QRect well = w().imgvPlayerBackground->geometry();
    const QRect crop = w().imgvCroper->geometry(), player = w().imgvPlayer->geometry();
    EXPECT_TRUE(well.contains(crop));
    EXPECT_TRUE(well.contains(player));
    EXPECT_LT(crop.width() * crop.height(), well.width() * well.height());
    EXPECT_FALSE(crop.intersects(player));
    // Both lie over the well (later children are drawn on top).
    const QObjectList stack = w().window->contentView()->children();
    EXPECT_LT(stack.indexOf(w().imgvPlayerBackground), stack.indexOf(w().imgvPlayer));
    EXPECT_LT(stack.indexOf(w().imgvPlayerBackground), stack.indexOf(w().imgvCroper));

    // The inner views fill their scroll views; the drawer keeps its size.
    EXPECT_EQ(w().nodeTreeView->documentView(), w().otlvMain);
    EXPECT_EQ(w().propertiesView->documentView(), w().tblvProperties);
    EXPECT_EQ(w().tblvDrawer->size(), QSize(KstMainWindow::kDrawerWidth, KstMainWindow::kDrawerHeight));
}

TEST_F(MainWindowSkin, TheDrawerButtonTakesItsImagesByTheDrawersState)
{
    const struct {
        bool open;
        const char *normal;
    } cases[] = {{false, "right"}, {true, "left"}, {false, "right"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.normal);
        controller_->setDrawerOpen(c.open);
        const QImage expected = UISkinAction::getFormImageByComponentName(c.normal);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(w().btOpenDrawer->getNormalImage(), expected);
        EXPECT_FALSE(w().btOpenDrawer->getAlternateImage().isNull());
        EXPECT_FALSE(w().btOpenDrawer->getMoveImage().isNull());
    }
    EXPECT_NE(UISkinAction::getFormImageByComponentName("right"),
              UISkinAction::getFormImageByComponentName("left"));
}

// Clicks the control a person hits at `button`'s centre, whatever lies on top.
void clickWhereTheButtonIs(QWidget *content, QWidget *button)
{
    const QPoint centre = button->geometry().center();
    QWidget *hit = content->childAt(centre);
    ASSERT_TRUE(hit == button || button->isAncestorOf(hit)) << (hit ? hit->objectName().toStdString() : "nothing");
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(content, centre));
}

TEST_F(MainWindowSkin, TheOpenDrawerLiesBesideTheFormAndItsButtonStaysClickable)
{
    QWidget *content = w().window->contentView();
    w().window->show();
    const QPoint windowPlace = w().window->pos();
    const struct {
        const char *step;
        bool open;
    } clicks[] = {{"open", true}, {"close", false}, {"open again", true}};
    for (const auto &c : clicks) {
        SCOPED_TRACE(c.step);
        clickWhereTheButtonIs(content, w().btOpenDrawer);
        EXPECT_EQ(controller_->isDrawerShown(), c.open);
        EXPECT_EQ(w().tblvDrawer->isVisible(), c.open);
        // The form keeps its size and place; the drawer widens the window.
        EXPECT_EQ(content->size(), QSize(960 + (c.open ? KstMainWindow::kDrawerWidth : 0), 600));
        EXPECT_EQ(w().window->pos(), windowPlace);
    }
    const QRect drawer = w().tblvDrawer->geometry();
    EXPECT_EQ(drawer.left(), 960);
    EXPECT_TRUE(content->rect().contains(drawer));
    // No control of the form lies under the open drawer.
    for (QObject *child : content->children()) {
        auto *control = qobject_cast<QWidget *>(child);
        if (control && control != w().tblvDrawer && control->isVisible()) {
            EXPECT_FALSE(control->geometry().intersects(drawer)) << control->objectName().toStdString();
        }
    }
    // A skin change re-applies the form and opens the drawer beside it again.
    controller_->skinDidChange();
    EXPECT_TRUE(controller_->isDrawerShown());
    EXPECT_EQ(content->width(), 960 + KstMainWindow::kDrawerWidth);
    EXPECT_EQ(w().tblvDrawer->geometry(), drawer);
    clickWhereTheButtonIs(content, w().btOpenDrawer);
    EXPECT_FALSE(controller_->isDrawerShown());
    EXPECT_EQ(content->width(), 960);
    w().window->hide();
}

TEST_F(MainWindowSkin, AnOpeningDrawerKeepsTheWindowOnTheScreen)
{
    const QRect area = w().window->screen()->availableGeometry();
    ASSERT_LT(area.width(), 960 + KstMainWindow::kDrawerWidth);
    const struct {
        int left, expected;
    } cases[] = {
        {area.left() + 40, area.left()},       // moves left as far as the screen's edge
        {area.left() - 80, area.left() - 80},  // already past the edge: stays
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.left);
        QRect content = w().window->contentGeometry();
        content.moveLeft(c.left);
        w().window->setContentGeometry(content);
        controller_->setDrawerOpen(true);
        EXPECT_EQ(w().window->contentGeometry().left(), c.expected);
        EXPECT_EQ(w().window->contentGeometry().width(), 960 + KstMainWindow::kDrawerWidth);
        controller_->setDrawerOpen(false);
        EXPECT_EQ(w().window->contentGeometry().width(), 960);
    }
}

// Pictures of the window, closed and with the drawer open: they show the
// skinned controls where they lie, and the drawer button's other face.
TEST_F(MainWindowSkin, PicturesOfTheWindow)
{
    w().window->show();
    const QImage closed = save("basic-main-window.png");
    for (QWidget *control : std::initializer_list<QWidget *>{w().btAddFile, w().btStartConvert, w().btMainPlay,
                                                             w().btOpenDrawer, w().btProfile, w().sldBrightness})
        EXPECT_TRUE(testsupport::ShowsSomethingAt(closed, w().window, control)) << control->objectName().toStdString();
    controller_->setDrawerOpen(true);
    const QImage open = save("basic-main-window-drawer.png");
    const QRect button = testsupport::PlaceIn(w().window, w().btOpenDrawer);
    EXPECT_TRUE(testsupport::ShowsSomethingAt(open, w().window, w().btOpenDrawer));
    EXPECT_NE(open.copy(button), closed.copy(button)) << "the drawer button shows its other face";
    w().window->hide();
}

}  // namespace
