// The main window's modes over the fake engine: the transport's states with
// an item on the timeline, edit and preview mode, the timeline and storyboard
// views, the transition and settings tabs, the crop preview's stop, the
// storyboard's transition slot, the timeline's mute, and the export entry.
#include "ShellFixture.h"

#include "ConvertFormController.h"
#include "ImageItemView.h"
#include "MediaValueObjects.h"
#include "TemplateCatalogues.h"
#include "perfencontroller.h"
#include "FakeEngine.h"
#include "PlayVideo.h"
#include "SaveInfo.h"
#include "ShellFakeClips.h"
#include "TestSupport.h"
#include "TextInfo.h"
#include "TransitionItemView.h"
#include "TransitionListView.h"
#include "VRXCustomSlider.h"
#include "VRXPlainWidgets.h"
#include "VRXTextField.h"
#include "VRXViewList.h"
#include "VRXWindow.h"
#include "VideoInfo.h"
#include "VRXtimeAxisDataInfo.h"
#include "VRXtimeAxisView.h"
#include "VRXtimeImageView.h"
#include "VRXtimeParentView.h"

#include <QFile>
#include <QSignalSpy>
#include <QScrollBar>
#include <QTimer>

namespace {

using fakeengine::FakeEngine;
using Widgets = std::initializer_list<QWidget *>;

class ShellModesTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        FakeEngine::Instance().Reset();
    }

    // A clip of `seconds` the fake engine probes, with a red thumbnail,
    // placed on the main row through the row's own add path.
    VRXtimeImageView *place(MainController &c, const QString &name, double seconds)
    {
        const QString path = temp(name);
        writeFakeClip(path, seconds);
        QImage thumbnail(40, 30, QImage::Format_RGB32);
        thumbnail.fill(Qt::red);
        EXPECT_TRUE(thumbnail.save(temp(name + ".png")));
        auto entry = std::make_shared<VideoInfo>();
        entry->videoPath = path;
        entry->videoName = name;
        entry->videoTime = seconds;
        entry->imageName = temp(name + ".png");
        c.setSelectedButtonIndex(1);
        c.timeParentView()->getVideoTimeView()->addItem(c.initVRXtimeAxisDataInfo(entry));
        return qobject_cast<VRXtimeImageView *>(c.currentTimeItemView());
    }

    // The engine's item count answers: `counts` for the lines 0, 1, 2 and
    // the caption line, once.
    static void engineCounts(std::initializer_list<int> counts)
    {
        for (int count : counts)
            FakeEngine::Instance().QueueResult("CutEngine_GetTimelineItemCount", count);
    }

    static size_t calls(const char *name) { return FakeEngine::Instance().Calls(name).size(); }
};

using State = std::tuple<bool, bool, bool, bool>;  // isPlayVideo, play hidden, pause hidden, stop enabled
const State kStopped{false, false, true, false};
const State kPlaying{true, true, false, true};
const State kPaused{true, false, true, true};

State transport(const MainController &c)
{
    const MainWindow &w = c.outlets();
    return {c.isPlayVideo(), w.playButton->isHidden(), w.pauseButton->isHidden(), w.stopButton->isEnabled()};
}

TEST_F(ShellModesTest, TheTransportMovesThroughItsStatesAndPlayResumesAPause)
{
    MainController &c = startWithTimeline();
    ASSERT_NE(place(c, "a.mp4", 5), nullptr);
    ASSERT_EQ(c.selecteListView(), 0);
    // A placed clip shows its picture at the playhead (a start and a
    // pause); the table starts from a stopped transport.
    c.stopButtonClick();
    FakeEngine::Instance().ClearCalls();
    const struct {
        const char *step;
        void (MainController::*press)();
        State after;
        size_t starts, pauses, resumes;  // engine calls so far
    } steps[] = {
        {"play", &MainController::playButtonClick, kPlaying, 1, 0, 0},
        {"pause", &MainController::pauseButtonClick, kPaused, 1, 1, 0},
        {"play again resumes", &MainController::playButtonClick, kPlaying, 1, 1, 1},
        {"pause", &MainController::pauseButtonClick, kPaused, 1, 2, 1},
        {"stop", &MainController::stopButtonClick, kStopped, 1, 2, 1},
        {"stop when stopped", &MainController::stopButtonClick, kStopped, 1, 2, 1},
        {"play from the start", &MainController::playButtonClick, kPlaying, 2, 2, 1},
        {"stop", &MainController::stopButtonClick, kStopped, 2, 2, 1},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        (c.*s.press)();
        EXPECT_EQ(transport(c), s.after);
        EXPECT_EQ(calls("CutEngineRender_Item2"), s.starts);
        EXPECT_EQ(calls("CutEngineRenderPause"), s.pauses);
        EXPECT_EQ(calls("CutEngineRenderResume"), s.resumes);
    }
    // While the player is held, play, pause and stop do nothing.
    c.playButtonClick();
    c.setPlayerDisable(true);
    for (auto press : {&MainController::pauseButtonClick, &MainController::stopButtonClick})
        (c.*press)();
    EXPECT_EQ(transport(c), kPlaying);
    c.setPlayerDisable(false);
    c.stopButtonClick();
    EXPECT_EQ(transport(c), kStopped);
}

// The first clip placed enters edit mode with its editing tabs; selecting it
// again with a settings kind chosen opens the settings panel of its kind and
// shows its picture paused.
TEST_F(ShellModesTest, PlacingAClipEntersEditModeAndSelectingItOpensItsSettings)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    ASSERT_FALSE(w.editModeButton->isChecked());
    VRXtimeImageView *item = place(c, "a.mp4", 5);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(w.editModeButton->isChecked());
    for (QWidget *shown : Widgets{w.settingCropButton, w.settingEffectButton, w.transitionButton, w.settingsButton,
                                  w.cutButton1, w.deleteItemViewButton, w.previewButton, w.saveButton})
        EXPECT_FALSE(shown->isHidden()) << shown->objectName().toStdString();

    c.stopButtonClick();
    c.timeParentView()->selectItemView(item, true);
    EXPECT_EQ(c.currentTimeItemView(), item);
    EXPECT_EQ(c.selecteListView(), 0);
    EXPECT_EQ(c.selectDataType(), 1);
    EXPECT_EQ(transport(c), kPaused);
}

TEST_F(ShellModesTest, EditModeOnAnEmptyTimelineLeavesNothingCurrentAndPlayDisabled)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    c.editModeButtonClick();
    EXPECT_TRUE(w.editModeButton->isChecked());
    EXPECT_FALSE(w.previewButton->isChecked());
    EXPECT_EQ(c.currentTimeItemView(), nullptr);
    EXPECT_EQ(c.playheadTime(), 0.0f);
    EXPECT_FALSE(w.playButton->isEnabled());
    EXPECT_TRUE(w.cutButton1->isHidden());  // the engine holds nothing
    EXPECT_FALSE(w.undoButton->isHidden());
    EXPECT_TRUE(w.backView1->isHidden());
    // Pressed again while selected: nothing.
    w.playButton->setEnabled(true);
    c.editModeButtonClick();
    EXPECT_TRUE(w.playButton->isEnabled());
}

TEST_F(ShellModesTest, EditModeMakesTheFirstItemCurrentWhenAListWasInFront)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    // As after opening a project: the clip is on the timeline and in the
    // engine, edit mode not yet entered.
    c.setIsAddProject(true);
    VRXtimeImageView *first = place(c, "a.mp4", 5);
    c.setIsAddProject(false);
    ASSERT_NE(first, nullptr);
    c.videosButtonClick();
    ASSERT_EQ(c.currentTimeItemView(), nullptr);
    ASSERT_FALSE(w.editModeButton->isChecked());
    FakeEngine::Instance().SetResult("CutEngine_GetTimelineItemCount", 1);
    c.editModeButtonClick();
    EXPECT_EQ(c.currentTimeItemView(), first);
    EXPECT_EQ(c.timeParentView()->getCurrentView(), first);
    EXPECT_EQ(c.playheadTime(), first->getViewDataInfo()->currStartTime);
    for (QWidget *shown : Widgets{w.cutButton1, w.settingCropButton, w.settingEffectButton, w.transitionButton,
                                  w.settingsButton, w.saveButton, w.deleteItemViewButton})
        EXPECT_FALSE(shown->isHidden()) << shown->objectName().toStdString();
}

TEST_F(ShellModesTest, PreviewModePlaysTheWholeTimelineAndItsStopReturnsThePlayheadToZero)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    ASSERT_NE(place(c, "a.mp4", 5), nullptr);
    c.previewButtonClick();
    EXPECT_TRUE(c.isPreviewVideo());
    EXPECT_EQ(c.timeParentView()->playMode(), 1);
    EXPECT_EQ(calls("CutEngineRender"), 1u);  // the whole timeline
    EXPECT_EQ(transport(c), kPlaying);
    EXPECT_TRUE(w.previewButton->isChecked());
    EXPECT_FALSE(w.editModeButton->isChecked());
    EXPECT_FALSE(w.backView1->isHidden());
    EXPECT_FALSE(w.saveButton->isHidden());
    for (QWidget *hidden : {w.undoButton, w.recoverButton, w.settingCropButton, w.settingEffectButton,
                            w.deleteItemViewButton, w.cutButton1, w.transitionButton, w.settingsButton,
                            w.timeAxisButton, w.videoTransitionButton})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_FALSE(c.transitionListView()->isEnable());

    c.playVideoCurrentTime(3.5);
    EXPECT_EQ(c.playheadTime(), 3.5f);
    c.stopButtonClick();
    EXPECT_EQ(transport(c), kStopped);
    EXPECT_EQ(c.playheadTime(), 0.0f);
    // Play in preview mode always plays the whole timeline.
    c.playButtonClick();
    EXPECT_EQ(calls("CutEngineRender"), 2u);

    // The edit mode button leaves preview mode; the current clip is selected
    // again and its picture stands paused in the preview.
    c.editModeButtonClick();
    EXPECT_FALSE(c.isPreviewVideo());
    EXPECT_EQ(transport(c), kPaused);
    EXPECT_EQ(c.timeParentView()->playMode(), 0);
    EXPECT_TRUE(w.backView1->isHidden());
    EXPECT_FALSE(w.timeAxisButton->isHidden());
    EXPECT_FALSE(w.videoTransitionButton->isHidden());
    EXPECT_TRUE(c.transitionListView()->isEnable());
}

TEST_F(ShellModesTest, StopWithTheCropPanelShowsTheClipsThumbnailInTheCropView)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    w.settingCropButton->setCheckable(true);
    w.settingCropButton->setChecked(true);  // the crop panel is open
    ASSERT_NE(place(c, "a.mp4", 5), nullptr);
    ASSERT_EQ(c.selecteListView(), 7);
    c.playButtonClick();
    ASSERT_EQ(transport(c), kPlaying);
    const auto render = FakeEngine::Instance().Calls("CutEngineRender_Item2");
    ASSERT_EQ(render.size(), 1u);
    EXPECT_EQ(render.front().Pointer(2), static_cast<const void *>(w.cropVideoView));
    c.stopButtonClick();
    const QImage face = w.cropVideoView->grab().toImage();
    EXPECT_EQ(face.pixelColor(face.rect().center()), QColor(Qt::red));
    face.save(temp("crop-stopped.png"));
}

TEST_F(ShellModesTest, TheStoryboardsTransitionSlotPlaysFromOneSecondBeforeTheTransition)
{
    MainController &c = startWithTimeline();
    ASSERT_NE(place(c, "a.mp4", 8), nullptr);
    c.dataInfo()->transitionStartTime = 4.5f;
    c.setSelecteListView(10);
    c.playButtonClick();
    const auto seeks = FakeEngine::Instance().Calls("CutEngineRenderSeek");
    ASSERT_EQ(seeks.size(), 1u);
    EXPECT_EQ(seeks.front().Int(0), 3500000);
    // Position reports of the slot leave the playhead where it is.
    c.playVideoCurrentTime(4.0);
    EXPECT_EQ(c.playheadTime(), 0.0f);
}

TEST_F(ShellModesTest, TheTimelineViewOnAnEmptyTimelinePlaysTheListInFront)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    ASSERT_EQ(c.selectedButtonIndex(), 1);
    c.setSelecteListView(0);
    c.timeAxisButtonClick();
    EXPECT_EQ(c.selecteListView(), 1);
    EXPECT_TRUE(w.timeAxisButton->isChecked());
    EXPECT_FALSE(w.audioCheckView->isHidden());
    EXPECT_TRUE(w.audioCheckView2->isHidden());
    EXPECT_TRUE(w.cutButton1->isHidden());
    EXPECT_TRUE(w.deleteItemViewButton->isHidden());
}

TEST_F(ShellModesTest, TheStoryboardViewShowsTheMainRowAndTheTimelineViewComesBack)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    ASSERT_NE(place(c, "a.mp4", 5), nullptr);
    VRXtimeImageView *second = place(c, "b.mp4", 6);
    ASSERT_NE(second, nullptr);
    c.videoTransitionButtonClick();
    EXPECT_TRUE(w.videoTransitionButton->isChecked());
    EXPECT_FALSE(w.timeAxisButton->isChecked());
    EXPECT_TRUE(w.timeScrollView->isHidden());
    EXPECT_FALSE(w.videoTransitionScrollView->isHidden());
    for (QWidget *hidden : Widgets{w.audioCheckView, w.audioCheckView2, w.cutButton1, w.undoButton, w.recoverButton})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_FALSE(w.textsButton->isEnabled());
    EXPECT_FALSE(w.audioButton->isEnabled());
    TransitionListView *storyboard = c.transitionListView();
    EXPECT_EQ(storyboard->getItemViewCount(), 2);
    EXPECT_EQ(storyboard->getViewIndex(storyboard->getSeleteView()), 1);  // the current item's cell

    FakeEngine::Instance().SetResult("CutEngine_GetTimelineItemCount", 1);
    c.timeAxisButtonClick();
    EXPECT_TRUE(w.timeAxisButton->isChecked());
    EXPECT_FALSE(w.timeScrollView->isHidden());
    EXPECT_TRUE(w.videoTransitionScrollView->isHidden());
    EXPECT_TRUE(w.textsButton->isEnabled());
    EXPECT_TRUE(w.audioButton->isEnabled());
    EXPECT_FALSE(w.cutButton1->isHidden());
    EXPECT_FALSE(w.deleteItemViewButton->isHidden());
    EXPECT_EQ(c.timeParentView()->getCurrentView(), second);
}

TEST_F(ShellModesTest, AnEmptyStoryboardPutsTheVideoListInFront)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    c.audioButtonClick();
    c.videoTransitionButtonClick();
    EXPECT_EQ(c.selectedButtonIndex(), 1);
    EXPECT_EQ(c.transitionListView()->getItemViewCount(), 0);
    EXPECT_TRUE(w.deleteItemViewButton->isHidden());
    EXPECT_TRUE(w.settingsButton->isHidden());
}

TEST_F(ShellModesTest, TheMuteButtonsSwapMuteTheEngineAndLeaveTheProjectUnsaved)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    ASSERT_TRUE(c.isProjectSaved());
    const struct {
        VRXCheckBox *pressed;
        int mute;
    } presses[] = {{w.audioCheckView, 1}, {w.audioCheckView2, 0}};
    for (const auto &p : presses) {
        SCOPED_TRACE(p.mute);
        c.setIsProjectSaved(true);
        c.timelineAudioCheckViewClick(p.pressed);
        EXPECT_FALSE(c.isProjectSaved());
        EXPECT_EQ(w.audioCheckView->isHidden(), p.mute == 1);
        EXPECT_EQ(w.audioCheckView2->isHidden(), p.mute == 0);
        const auto set = FakeEngine::Instance().Calls("CutEngine_SetTimelineMute");
        ASSERT_FALSE(set.empty());
        EXPECT_EQ(set.back().Int(0), p.mute);
        EXPECT_EQ(c.timeAxisAction()->getTimeLineMute(), p.mute);
    }
    // The timeline view shows the engine's mute state.
    ASSERT_NE(place(c, "a.mp4", 5), nullptr);
    c.timeAxisAction()->setTimeLineMute(1);
    FakeEngine::Instance().SetResult("CutEngine_GetTimelineItemCount", 1);
    c.timeAxisButtonClick();
    EXPECT_TRUE(w.audioCheckView->isHidden());
    EXPECT_FALSE(w.audioCheckView2->isHidden());
}

TEST_F(ShellModesTest, TheTransitionTabEntersTheTransitionModeForTheCurrentClip)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    ASSERT_NE(place(c, "a.mp4", 5), nullptr);
    c.dataInfo()->transitionTimeLen = 3.7f;
    c.transitionButtonClick();
    EXPECT_EQ(c.selecteListView(), 11);
    EXPECT_EQ(c.selectedButtonIndex(), 4);
    EXPECT_EQ(w.transitionSlider->doubleValue(), 3.0);
    EXPECT_EQ(w.transitionValue->text(), "3 S");
    // No transition in the engine yet: its length controls are hidden.
    EXPECT_TRUE(w.transitionSlider->isHidden());
    EXPECT_TRUE(w.transitionValue->isHidden());
    EXPECT_TRUE(w.transitionButton->isChecked());
    EXPECT_TRUE(w.scrollView->isHidden());
    EXPECT_EQ(transport(c), kPlaying);
    // Pressed again while selected: nothing.
    c.stopButtonClick();
    c.transitionButtonClick();
    EXPECT_EQ(transport(c), kStopped);
}

// A click (mouse, key or the accessibility "Press") reaches the tab through
// the button, which flips its checked state first: the tab still opens, and
// a click on the open tab keeps it selected.
TEST_F(ShellModesTest, AClickOnTheTransitionAndEditTabsOpensThem)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    ASSERT_NE(place(c, "a.mp4", 5), nullptr);
    c.stopButtonClick();
    ASSERT_FALSE(w.transitionButton->isChecked());
    w.transitionButton->click();
    EXPECT_EQ(c.selecteListView(), 11);
    EXPECT_TRUE(w.transitionButton->isChecked());
    EXPECT_FALSE(w.transitionBox->isHidden());
    EXPECT_TRUE(w.scrollView->isHidden());
    w.transitionButton->click();
    EXPECT_TRUE(w.transitionButton->isChecked());

    c.previewButtonClick();
    ASSERT_FALSE(w.editModeButton->isChecked());
    w.editModeButton->click();
    EXPECT_TRUE(w.editModeButton->isChecked());
    EXPECT_FALSE(w.previewButton->isChecked());
}

TEST_F(ShellModesTest, AClickOnTheCropAndEffectKindsOpensThem)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    ASSERT_NE(place(c, "a.mp4", 5), nullptr);
    c.stopButtonClick();
    // Placing the clip opened its settings, which made the kinds checkable.
    ASSERT_TRUE(w.settingCropButton->isCheckable());
    ASSERT_FALSE(w.settingCropButton->isChecked());
    w.settingCropButton->click();
    EXPECT_EQ(c.selecteListView(), 7);
    EXPECT_TRUE(w.settingCropButton->isChecked());
    EXPECT_FALSE(w.cropBox->isHidden());
    EXPECT_TRUE(w.videoBox->isHidden());
    w.settingCropButton->click();
    EXPECT_TRUE(w.settingCropButton->isChecked());

    c.stopButtonClick();
    w.settingEffectButton->click();
    EXPECT_EQ(c.selecteListView(), 9);
    EXPECT_TRUE(w.settingEffectButton->isChecked());
    EXPECT_FALSE(w.settingCropButton->isChecked());
    EXPECT_FALSE(w.effectBox->isHidden());
    EXPECT_TRUE(w.cropBox->isHidden());
}

// Preview mode, stopped, then a click on the edit-mode button: the editing
// tools come back.
TEST_F(ShellModesTest, AClickOnTheEditModeButtonAfterAStoppedPreviewShowsTheTools)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    ASSERT_NE(place(c, "a.mp4", 5), nullptr);
    w.previewButton->click();
    ASSERT_TRUE(w.undoButton->isHidden());
    w.stopButton->click();
    w.editModeButton->click();
    EXPECT_FALSE(w.undoButton->isHidden());
    EXPECT_TRUE(w.editModeButton->isChecked());
    EXPECT_FALSE(w.previewButton->isChecked());
}

// Preview mode's backdrop covers the editing area but lets the pointer reach
// the transport, the mode buttons and the export button.
TEST_F(ShellModesTest, ThePreviewBackdropLetsThePointerReachTheTransportAndModeButtons)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    ASSERT_NE(place(c, "a.mp4", 5), nullptr);
    c.previewButtonClick();
    ASSERT_FALSE(w.backView1->isHidden());
    QWidget *content = w.window->contentView();
    const auto under = [&](QWidget *control) {
        return content->childAt(control->mapTo(content, control->rect().center()));
    };
    for (QWidget *control : std::initializer_list<QWidget *>{w.pauseButton, w.stopButton, w.editModeButton,
                                                             w.previewButton, w.saveButton})
        EXPECT_EQ(under(control), control) << control->objectName().toStdString();
    EXPECT_EQ(under(w.videoABox), w.backView1);
    c.editModeButtonClick();
    EXPECT_TRUE(w.backView1->mask().isEmpty());
}

TEST_F(ShellModesTest, TheSettingsTabPlaysTheCurrentItemAndOpensItsPanel)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    ASSERT_NE(place(c, "a.mp4", 5), nullptr);
    c.setSelecteListView(9);
    c.settingsButtonClick();
    EXPECT_EQ(c.selecteListView(), 0);
    EXPECT_EQ(transport(c), kPlaying);
    EXPECT_FALSE(w.videoBox->isHidden());
}

TEST_F(ShellModesTest, SplitCutsTheItemUnderThePlayheadAndPlays)
{
    MainController &c = startWithTimeline();
    ASSERT_NE(place(c, "a.mp4", 8), nullptr);
    c.setSelecteListView(9);
    c.timeParentView()->setCurrTime(3.0f);
    c.cutButton1Click();
    EXPECT_EQ(c.timeParentView()->getVideoTimeView()->getSubView().size(), 2u);
    EXPECT_EQ(c.selecteListView(), 0);
    EXPECT_EQ(transport(c), kPlaying);
}

TEST_F(ShellModesTest, TheExportButtonOpensTheSettingsOnlyWhenTheEngineHoldsAnItem)
{
    const struct {
        const char *what;
        std::initializer_list<int> counts;  // lines 0, 1, 2 and captions
        bool opens;
    } cases[] = {
        {"empty timeline", {0, 0, 0, 0}, false},
        {"one caption alone", {0, 0, 0, 1}, true},
        {"one clip", {1, 0, 0, 0}, true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        MainController &c = start();
        UIAction::kDefOutputPath = temp("out");
        c.applicationDidFinishLaunching();
        engineCounts(k.counts);
        c.saveButtonClick();
        SettingFormController *dialog = c.settingFormController();
        const bool shown = dialog->window() && dialog->window()->isVisible();
        EXPECT_EQ(shown, k.opens);
        if (shown)
            dialog->settingCancel();
        EXPECT_FALSE(UIAction::unSendMainFormEvent);
    }
}

TEST_F(ShellModesTest, ConfirmedSettingsOpenTheExportWindowWithThemALittleLater)
{
    MainController &c = start();
    UIAction::kDefOutputPath = temp("out");
    c.applicationDidFinishLaunching();
    engineCounts({1, 0, 0, 0});
    c.saveButtonClick();
    SettingFormController *dialog = c.settingFormController();
    ASSERT_TRUE(dialog->window() && dialog->window()->isVisible());
    dialog->settingOk();
    EXPECT_EQ(c.convertFormController(), nullptr);  // not inside the dialog's close
    ASSERT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] {
        QCoreApplication::processEvents();
        return c.convertFormController() != nullptr;
    }));
    ConvertFormController *exporter = c.convertFormController();
    EXPECT_EQ(exporter->saveInfo(), dialog->saveInfo());
    ASSERT_NE(exporter->window(), nullptr);
    EXPECT_TRUE(exporter->window()->isVisible());
    // The export window closing gives the main window the keyboard again.
    exporter->window()->close();
    EXPECT_FALSE(exporter->window()->isVisible());
    EXPECT_TRUE(testsupport::WaitUntil(testsupport::kHangMs, [&] {
        QCoreApplication::processEvents();
        return QApplication::activeWindow() == c.outlets().window;
    }));
}

}  // namespace

namespace {

// A transition catalogue of two templates, for the tests that click them.
TemplateCatalogues twoTransitions()
{
    TemplateCatalogues catalogues;
    for (int id : {92001, 92002}) {
        auto transition = std::make_shared<TransitionInfo>();
        transition->effectID = id;
        QImage image(24, 16, QImage::Format_RGB32);
        image.fill(Qt::blue);
        transition->image = image;
        catalogues.transitions.push_back(transition);
    }
    return catalogues;
}

// A template clicked in the transition list is what is chosen now: no
// timeline item stays selected.
TEST_F(ShellModesTest, AClickedTransitionTemplateLeavesNoTimelineItemSelected)
{
    MainController::setCatalogueReader(twoTransitions);
    MainController &c = startWithTimeline();
    MainController::setCatalogueReader({});
    VRXtimeImageView *clip = place(c, "a.mp4", 5);
    ASSERT_NE(clip, nullptr);
    c.timeParentView()->selectItemView(clip);
    ASSERT_TRUE(clip->isSelect);
    c.transitionButtonClick();
    ASSERT_EQ(c.transitionTableView()->count(), 2);
    c.transitionTableView()->setSeleteViewByIndex(1);
    EXPECT_EQ(c.selecteListView(), 4);
    EXPECT_FALSE(clip->isSelect);
    EXPECT_EQ(c.timeParentView()->getCurrentView(), nullptr);
}

// An item placed while the transition tab is open: the template list drops
// its selection (the item is what is chosen now).
TEST_F(ShellModesTest, PlacingAnItemWithTheTransitionTabOpenDropsTheTemplateSelection)
{
    MainController::setCatalogueReader(twoTransitions);
    MainController &c = startWithTimeline();
    MainController::setCatalogueReader({});
    ASSERT_NE(place(c, "a.mp4", 5), nullptr);
    c.transitionButtonClick();
    ASSERT_TRUE(c.outlets().transitionButton->isChecked());
    c.transitionTableView()->setSeleteViewByIndex(0);
    ASSERT_NE(c.transitionTableView()->getSeleteView(), nullptr);
    ASSERT_NE(place(c, "b.mp4", 4), nullptr);
    EXPECT_EQ(c.transitionTableView()->getSeleteView(), nullptr);
    EXPECT_EQ(c.selecteListView(), 11);
}

// About, the preferences and the update check stop playback as the stop
// button does: in preview mode the playhead goes back to the start.
TEST_F(ShellModesTest, AboutPreferencesAndTheUpdateCheckStopAsTheStopButtonDoes)
{
    MainController &c = startWithTimeline();
    ASSERT_NE(place(c, "a.mp4", 8), nullptr);
    const struct {
        const char *what;
        std::function<void()> command;
    } cases[] = {
        {"About",
         [&] {
             // The About window waits in its own loop until it is closed.
             QTimer::singleShot(0, [] {
                 for (QWidget *top : QApplication::topLevelWidgets())
                     if (top->objectName() == QStringLiteral("winAbout") && top->isVisible())
                         top->close();
             });
             c.showAboutWindowModal();
         }},
        {"Preferences", [&] { c.openPreferences(); }},
        {"Check for Updates", [&] { c.checkForUpdates(); }},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        if (!c.isPreviewVideo())
            c.previewButtonClick();
        if (!c.isPlayVideo())
            c.playButtonClick();
        ASSERT_TRUE(c.isPlayVideo());
        c.playVideoCurrentTime(3.5);
        ASSERT_EQ(c.playheadTime(), 3.5f);
        k.command();
        EXPECT_EQ(transport(c), kStopped);
        EXPECT_EQ(c.playheadTime(), 0.0f);
        if (c.perfController())
            c.perfController()->closePre();
    }
}

// The undo and redo buttons come back with the timeline view whenever the
// timeline can be undone, also after the storyboard took the last clip
// away: the row that was the window's first responder hands the window its
// undo state.
TEST_F(ShellModesTest, TheTimelineViewShowsUndoAndRedoWhileTheRowsCanBeUndone)
{
    MainController &c = startWithTimeline();
    const MainWindow &w = c.outlets();
    c.outlets().window->show();
    VRXtimeImageView *clip = place(c, "a.mp4", 5);
    ASSERT_NE(clip, nullptr);
    VRXtimeAxisView *row = c.timeParentView()->getVideoTimeView();
    row->setFocus(Qt::MouseFocusReason);  // a press on the row makes it the first responder
    c.outlets().window->firstResponder();
    c.videoTransitionButtonClick();
    ASSERT_TRUE(w.undoButton->isHidden());
    // The storyboard's delete takes the clip away (undoable).
    c.transitionListView()->setSeleteViewByIndex(0);
    c.deleteItemViewButtonClick();
    ASSERT_TRUE(c.timeRowData("AxisVideo").isEmpty());
    FakeEngine::Instance().SetResult("CutEngine_GetTimelineItemCount", 0);
    c.timeAxisButtonClick();
    EXPECT_FALSE(w.undoButton->isHidden());
    EXPECT_FALSE(w.recoverButton->isHidden());
    EXPECT_TRUE(w.window->isCanUndo());
    w.undoButton->click();
    EXPECT_EQ(c.timeRowData("AxisVideo").size(), 1);
}

}  // namespace

namespace {

// The transition panel's template grid fits its scroll view: every column
// lies inside what the view shows (it scrolls down, never sideways).
TEST_F(ShellModesTest, TheTransitionGridFitsItsPanel)
{
    MainController::setCatalogueReader([] {
        TemplateCatalogues catalogues = twoTransitions();
        for (int id = 92003; id <= 92014; ++id) {
            auto transition = std::make_shared<TransitionInfo>();
            transition->effectID = id;
            catalogues.transitions.push_back(transition);
        }
        return catalogues;
    });
    MainController &c = startWithTimeline();
    MainController::setCatalogueReader({});
    c.outlets().window->show();
    ASSERT_NE(place(c, "a.mp4", 5), nullptr);
    c.transitionButtonClick();
    QCoreApplication::processEvents();
    VRXViewList *grid = c.transitionTableView();
    ASSERT_EQ(grid->count(), 14);
    QWidget *viewport = grid->parentWidget();
    ASSERT_NE(viewport, nullptr);
    ASSERT_TRUE(viewport->isVisible());
    for (ImageItemView *cell : grid->imageArray()) {
        const QRect inViewport(cell->mapTo(viewport, QPoint(0, 0)), cell->size());
        EXPECT_GE(inViewport.left(), 0);
        EXPECT_LE(inViewport.right(), viewport->width() - 1) << "a cell reaches past the panel's right edge";
    }
    if (auto *area = qobject_cast<QAbstractScrollArea *>(viewport->parentWidget())) {
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible())
            << "grid " << grid->width() << " viewport " << viewport->width() << " area " << area->width()
            << " vbar " << area->verticalScrollBar()->width();
    }
}

}  // namespace
