// The skinned window's frame: the content area placed with the title bar
// above it, the title bar's rounded top corners, image, title and close
// button, and moving the window by dragging the title bar.
#include "WindowsFixture.h"

#include "KAThemeFrame.h"
#include "VRXWindow.h"

namespace {


using TitleBarTest = WindowsTest;

TEST_F(TitleBarTest, ContentGeometryPutsTheTitleBarAbove)
{
    VRXWindow window;
    // The rectangles below rest on this default height of 22.
    EXPECT_EQ(window.titleBarHeight(), 22);
    // A 300 x 200 form centred on a 1440 x 900 screen.
    window.setContentGeometry(QRect(570, 350, 300, 200));
    // The window grows upward by the bar so that the content stays where it was asked for: top 350
    // - 22 = 328, height 200 + 22 = 222.
    EXPECT_EQ(window.geometry(), QRect(570, 328, 300, 222));
    EXPECT_EQ(window.contentGeometry(), QRect(570, 350, 300, 200));
    EXPECT_EQ(window.contentView()->geometry(), QRect(0, 22, 300, 200));
    EXPECT_EQ(window.themeFrame()->geometry(), QRect(0, 0, 300, 22));
    window.setTitleBarHeight(30);
    // A taller bar takes its room from the content, not from the window: 222 - 30 leaves 192 rows.
    EXPECT_EQ(window.contentView()->geometry(), QRect(0, 30, 300, 192));
}

TEST_F(TitleBarTest, TopCornersAreRoundedAndTheContentIsFilled)
{
    VRXWindow window;
    window.resize(200, 122);
    window.setWindowTitle("Export");
    // grab() renders the widget without showing it. Of the 122 rows, 0 to 21 are the bar and 22 to
    // 121 the content, so row 121 is the last content row.
    const QImage picture = window.grab().toImage();
    EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0) << "top-left corner rounded away";
    EXPECT_EQ(picture.pixelColor(199, 0).alpha(), 0) << "top-right corner rounded away";
    EXPECT_EQ(picture.pixelColor(100, 1).alpha(), 255);
    EXPECT_EQ(picture.pixelColor(0, 121).rgb(), VRXWindow::contentFill().rgb()) << "bottom corners stay square";
    // 0.13 * 255 = 33.15, which gives 33 in each channel.
    EXPECT_EQ(VRXWindow::contentFill().rgb(), qRgb(33, 33, 33)) << "white 0.13";
    EXPECT_EQ(picture.pixelColor(100, 80).rgb(), VRXWindow::contentFill().rgb());
}

TEST_F(TitleBarTest, TitleBarImageIsDrawnAtItsOwnSize)
{
    VRXWindow window;
    window.resize(200, 100);
    // The image is as high as the default bar but only 120 of the window's 200 columns wide, so
    // column 60 falls on it and column 160 beyond it.
    QImage bar(120, 22, QImage::Format_ARGB32_Premultiplied);
    bar.fill(kRed);
    window.setTitleBarImage(bar);
    const QImage picture = window.grab().toImage();
    EXPECT_EQ(picture.pixelColor(60, 11), kRed);
    EXPECT_EQ(picture.pixelColor(160, 11).alpha(), 0) << "beyond the image the bar is clear";
    EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0) << "the image is rounded too";
}

TEST_F(TitleBarTest, TitleAndCloseButtonPositions)
{
    VRXWindow window;
    window.resize(300, 100);
    KAThemeFrame *bar = window.themeFrame();
    EXPECT_EQ(bar->closeButton()->x(), KAThemeFrame::kCloseButtonX);
    const QRect centred = bar->titleRect();
    // QRect::right() is left + width - 1, so a rectangle centred in 300 columns has edges that add
    // up to 299, whatever its width.
    EXPECT_EQ(centred.left() + centred.right(), 299) << "centred without a title distance";
    window.setButtonDistance(12);
    window.setTitleDistance(40);
    EXPECT_EQ(bar->closeButton()->x(), 12);
    EXPECT_EQ(bar->titleRect().left(), 40);
    window.setTitleDistance(0);
    // The button is still at 12 here. Taking 4 from both sides narrows the title but keeps its
    // centre.
    EXPECT_EQ(bar->titleRect(), centred.adjusted(4, 0, -4, 0)) << "back to centred, clear of the moved button";
    EXPECT_EQ(bar->effectiveTitleColor(), QColor::fromRgbF(0.75f, 0.75f, 0.75f));
    window.setTitleColor(kRed);
    EXPECT_EQ(bar->effectiveTitleColor(), kRed);
}

TEST_F(TitleBarTest, CloseButtonClosesTheWindow)
{
    VRXWindow window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.themeFrame()->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(TitleBarTest, DraggingTheTitleBarMovesTheWindow)
{
    VRXWindow window;
    window.setGeometry(100, 100, 300, 122);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Read after the window is exposed, since the platform may place it elsewhere than asked; the
    // checks below are relative to it.
    const QPoint start = window.pos();
    KAThemeFrame *bar = window.themeFrame();
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(150, 10));
    QTest::mouseMove(bar, QPoint(180, 30));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(180, 30));
    // The shift is the pointer's travel within the bar, (180 - 150, 30 - 10). The release must add
    // nothing to it.
    EXPECT_EQ(window.pos(), start + QPoint(30, 20));
    // The content does not move the window.
    QTest::mousePress(window.contentView(), Qt::LeftButton, {}, QPoint(150, 50));
    QTest::mouseMove(window.contentView(), QPoint(200, 90));
    QTest::mouseRelease(window.contentView(), Qt::LeftButton, {}, QPoint(200, 90));
    EXPECT_EQ(window.pos(), start + QPoint(30, 20));
}

}  // namespace
