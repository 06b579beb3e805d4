// The Basic editor's main window skinned from the skin beside the test (the
// default skin with the Basic editor's forms), offscreen: the form's size,
// every control the form places inside the content, the crop view beside
// the preview over the player's well, the inner views and the drawer
// button's images; pictures of the window with the drawer closed and open
// are saved in the test's folder.
#include "KstMainWindow.h"
#include "MainFormController.h"
#include "MainFormFixture.h"
#include "UIAction.h"
#include "UISkinAction.h"
#include "VRXCustomComponent.h"
#include "VRXWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>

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

    // Saves a picture of the window beside the test's other files.
    void save(const QString &name)
    {
        QApplication::processEvents();
        const QImage picture = w().window->grab().toImage();
        ASSERT_FALSE(picture.isNull());
        const QString folder = qEnvironmentVariable("CUTDESK_SCREENSHOT_DIR", home_.path());
        QDir().mkpath(folder);
        EXPECT_TRUE(picture.save(folder + "/" + name));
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
    for (const QString &name : MainFormController::componentNames()) {
        const QString outlet = name.section('.', 1);
        auto *widget = qobject_cast<QWidget *>(w().outlet(outlet));
        if (!widget || widget->parentWidget() != content)
            continue;
        SCOPED_TRACE(name.toStdString());
        ++placed;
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

TEST_F(MainWindowSkin, PicturesOfTheWindow)
{
    w().window->show();
    save("basic-main-window.png");
    controller_->setDrawerOpen(true);
    save("basic-main-window-drawer.png");
    w().window->hide();
}

}  // namespace
