// The editions' slide shows and the open buttons' hover images.
#include "LauncherFixture.h"

#include "VRXImageSlideView.h"
#include "VRXOpenButton.h"

#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

using SlideShow = LauncherFixture;

QImage Solid(QColor colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    // The pixels are undefined until they are filled.
    image.fill(colour);
    return image;
}

// Which picture views are visible, in order.
QList<bool> Visible(const VRXImageSlideView &view)
{
    QList<bool> visible;
    // isVisibleTo asks whether the picture would show if the view did, so this also works for a
    // view that is never shown.
    for (const QWidget *picture : view.imageViewList())
        visible << picture->isVisibleTo(&view);
    return visible;
}

TEST_F(SlideShow, TheSkinsPicturesFillTheShowsUpToTheFirstMissingOne)
{
    auto launcher = makeLauncher();
    launcher->awakeFromNib();
    const LauncherWindow &w = launcher->outlets();
    // Pictures are looked up by number until one is missing, so a gap in the numbering would cut
    // the show short.
    EXPECT_EQ(w.imgvPro->imageList().size(), 3) << "Pro1 to Pro3, no Pro4";
    EXPECT_EQ(w.imgvBasic->imageList().size(), 3);
    EXPECT_EQ(w.imgvPro->imageList()[0], UIAction::getFormImageByComponentName("Pro1"));
    EXPECT_DOUBLE_EQ(w.imgvPro->duration(), 3.0);
    // The Basic show is the one shown and running at start.
    EXPECT_TRUE(w.imgvBasic->isVisibleTo(w.window));
    EXPECT_TRUE(w.imgvBasic->isStepPending());
    EXPECT_FALSE(w.imgvPro->isVisibleTo(w.window));
    EXPECT_FALSE(w.imgvPro->isStepPending());
}

TEST_F(SlideShow, ThreePicturesCycleEachChangeACrossFadeOfHalfASecond)
{
    VRXImageSlideView view;
    view.resize(64, 32);
    view.setImageList({Solid(Qt::red), Solid(Qt::green), Solid(Qt::blue)});
    EXPECT_EQ(Visible(view), (QList<bool>{true, false, false}));
    // Shortens the pause between changes to keep the test quick; the fade keeps its own length of
    // 500 ms.
    view.setDuration(0.05);

    QList<int> shown;
    QList<int> fadeLengths;
    QObject::connect(&view, &VRXImageSlideView::pictureChanged, [&](int index) { shown << index; });
    QTimer watch;  // notes each fade while it runs
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Notes each fade once. During the first fade both lists are empty, so its length is
        // added; the sizes then differ until pictureChanged reports that change, and the next fade
        // can be noted.
        if (QAbstractAnimation *fade = view.viewAnimation(); fade && fadeLengths.size() == shown.size())
            fadeLengths << fade->duration();
    });
    watch.start(10);
    view.startAnimation();
    ASSERT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] {
        // The timers and the fade advance only while events are processed, so the condition does
        // that itself.
        QCoreApplication::processEvents();
        return shown.size() >= 3;
    }));
    EXPECT_EQ(shown.mid(0, 3), (QList<int>{1, 2, 0})) << "pictures 2, 3, then 1 again";
    EXPECT_EQ(fadeLengths.mid(0, 3), (QList<int>{500, 500, 500})) << "every change comes by a 0.5 s fade";
    view.stopAnimation();
    EXPECT_EQ(view.curIndex(), 0);
    EXPECT_EQ(Visible(view), (QList<bool>{true, false, false}));
    EXPECT_FALSE(view.isStepPending());
    EXPECT_FALSE(view.isAnimating());
}

TEST_F(SlideShow, HoveringBasicStopsTheProShowAtItsFirstPicture)
{
    // Qt's animation timer outlives an application: after an earlier case's
    // fades it may stay marked running and never tick for this one. Run
    // alone then.
    if (!testsupport::FirstCaseOfTheProcess()) {
        // The fresh process runs this same case as its first, so it passes this branch and does
        // the real checks; only its result is reported here.
        EXPECT_TRUE(testsupport::PassesInAFreshProcess());
        return;
    }
    auto launcher = makeLauncher();
    launcher->awakeFromNib();
    const LauncherWindow &w = launcher->outlets();
    // Set after awakeFromNib, because set-up gives the show its duration of 3 seconds.
    w.imgvPro->setDuration(0.05);
    launcher->mouseDidEntered(w.btOpenAdvance);
    EXPECT_TRUE(w.imgvPro->isVisibleTo(w.window));
    EXPECT_FALSE(w.imgvBasic->isVisibleTo(w.window));
    EXPECT_FALSE(w.imgvBasic->isStepPending());
    ASSERT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] {
        QCoreApplication::processEvents();
        // Waits until the show has left its first picture; otherwise the later check for index 0
        // would hold even if stopping reset nothing.
        return w.imgvPro->curIndex() == 1;
    }));
    launcher->mouseDidEntered(w.btOpenSample);
    EXPECT_FALSE(w.imgvPro->isVisibleTo(w.window));
    EXPECT_EQ(w.imgvPro->curIndex(), 0);
    EXPECT_EQ(Visible(*w.imgvPro), (QList<bool>{true, false, false}));
    EXPECT_FALSE(w.imgvPro->isStepPending());
    EXPECT_FALSE(w.imgvPro->isAnimating());
    EXPECT_TRUE(w.imgvBasic->isVisibleTo(w.window));
    EXPECT_TRUE(w.imgvBasic->isStepPending());
}

TEST_F(SlideShow, LeavingAButtonKeepsItsHoverImageEnteringTheOtherRestoresIt)
{
    addEdition("Pro", "CutDesk.app");
    addEdition("Basic", "CutDeskLite.app");
    auto launcher = makeLauncher();
    const LauncherWindow &w = launcher->outlets();
    for (VRXOpenButton *button : {w.btOpenSample, w.btOpenAdvance}) {
        // Given before awakeFromNib so that both buttons have two different images even where the
        // skin's form supplies none.
        button->setNormalImage(Solid(Qt::darkGray));
        button->setMoveImage(Solid(Qt::cyan));
    }
    launcher->awakeFromNib();
    // The skin's images where the form gives them, else the ones set above.
    const QImage basicNormal = w.btOpenSample->getNormalImage(), basicHover = w.btOpenSample->getMoveImage();
    const QImage proNormal = w.btOpenAdvance->getNormalImage(), proHover = w.btOpenAdvance->getMoveImage();
    // If the two images were equal, the checks below could not tell the hover state from the
    // normal one.
    ASSERT_NE(basicNormal, basicHover);
    ASSERT_NE(proNormal, proHover);
    EXPECT_EQ(w.btOpenSample->shownImage(), basicHover) << "Basic shows its hover image at start";
    EXPECT_EQ(w.btOpenAdvance->shownImage(), proNormal);

    // Sends the event straight to the button, which handles it before sendEvent returns, so no
    // real pointer is needed and the result can be checked at once.
    auto enter = [](QWidget *button) {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(button, &event);
    };
    auto leave = [](QWidget *button) {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(button, &event);
    };
    enter(w.btOpenAdvance);
    EXPECT_EQ(w.btOpenAdvance->shownImage(), proHover);
    EXPECT_EQ(w.btOpenSample->shownImage(), basicNormal) << "entering Pro restores Basic";
    EXPECT_TRUE(w.imgvPro->isVisibleTo(w.window));
    leave(w.btOpenAdvance);
    EXPECT_EQ(w.btOpenAdvance->shownImage(), proHover) << "leaving keeps the hover image";
    // Only entering the other button restores Pro's normal image, so the button last entered stays
    // marked while the pointer is elsewhere.
    enter(w.btOpenSample);
    EXPECT_EQ(w.btOpenAdvance->shownImage(), proNormal);
    EXPECT_EQ(w.btOpenSample->shownImage(), basicHover);
    EXPECT_TRUE(w.imgvBasic->isVisibleTo(w.window));

    // The window as it looks now, for a person to judge.
    w.window->grab().save(QStringLiteral(CUTDESK_SCREENSHOT_DIR "/launcher-window.png"));
}

}  // namespace
