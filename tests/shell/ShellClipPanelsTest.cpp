// The clip property panels answering their controls: each changes its
// record field and label and reaches the engine (the recording fake); with
// no open clip or caption only the labels change; every edit leaves the
// project unsaved, so quitting asks.
#include "ShellFixture.h"

#include "EngineUnits.h"
#include "FakeEngine.h"
#include "FontPanel.h"
#include "MediaValueObjects.h"
#include "TextInfo.h"
#include "VRXButton.h"
#include "VRXCombobox.h"
#include "VRXCustomSlider.h"
#include "VRXPlainWidgets.h"
#include "VRXRadioGroup.h"
#include "VRXTextField.h"
#include "VRXViewList.h"
#include "VRXtimeAxisDataInfo.h"
#include "VideoInfo.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// The id the tests look for in engine calls: position 0 of the rotation call, and the key under
// which the fake engine lists a clip's effects.
constexpr int kClipId = 7;
constexpr int kCaptionId = 9;

// Gives the tests one common starting point: a 640 by 360 clip open in the controller, a caption
// prepared but not yet open, the project marked saved and the fake engine's call list empty. Tests
// that need a caption open it themselves with initTextInfo(caption_).
class ShellClipPanelsTest : public ShellFixture {
protected:
    // Call this first in a test. It may also be called repeatedly within one test, as the quit
    // prompt test does, and then replaces clip_ and caption_ with fresh records. The fake engine
    // is a single shared instance, so it is reset before the controller starts, or calls and
    // effects of an earlier run would still be there.
    MainController &startWithClip()
    {
        fakeengine::FakeEngine::Instance().Reset();
        MainController &c = start();
        clip_ = std::make_shared<VideoInfo>();
        clip_->itemId = kClipId;
        // The crop reset takes its full width and height from these two values.
        clip_->fileInfo->frameWidth = 640;
        clip_->fileInfo->frameHeight = 360;
        c.initVideoInfo(clip_);
        // The audio panel gets the clip's own audioInfo, not a separate record. That is why the
        // tests can read volume and fades back through clip_->audioInfo.
        c.initAudioInfo(clip_->audioInfo);
        caption_ = std::make_shared<TextInfo>();
        caption_->instanceID = kCaptionId;
        // Set after loading, so that a later false can be put down to the edit under test.
        c.setIsProjectSaved(true);
        // Last on purpose: whatever starting up and opening the clip sent to the engine must not
        // count in a test that compares the whole call list.
        fakeengine::FakeEngine::Instance().ClearCalls();
        return c;
    }
    // The names of the recorded calls in the order they were made, for checks on sequence or on
    // nothing else having been called.
    static std::vector<std::string> calls() { return fakeengine::FakeEngine::Instance().CallNames(); }
    // The recorded calls with one name, arguments included. Int(n) and Text(n) on a call count its
    // arguments from 0.
    static std::vector<fakeengine::Call> calls(const char *name)
    {
        return fakeengine::FakeEngine::Instance().Calls(name);
    }

    // The test and the controller work on the same object, so a panel's edit can be read here
    // directly. After initVideoInfo(nullptr) the test still holds it and can show that it was left
    // alone.
    std::shared_ptr<VideoInfo> clip_;
    std::shared_ptr<TextInfo> caption_;
};

// The steps form one continuous walk, each starting from the angle the previous one left. Four
// clockwise turns go 90, 180, 270 and back to 0; a counterclockwise turn from 0 wraps to 270, the
// next gives 180, and a clockwise one returns to 270.
TEST_F(ShellClipPanelsTest, RotationTurnsAQuarterEachWayAndWraps)
{
    MainController &c = startWithClip();
    const struct {
        bool clockwise;
        int degrees;
    } steps[] = {{true, 90}, {true, 180}, {true, 270}, {true, 0}, {false, 270}, {false, 180}, {true, 270}};
    for (const auto &s : steps) {
        SCOPED_TRACE(s.degrees);
        // Cleared on each step, so that the size check below means one rotation call per click and
        // not a running total.
        fakeengine::FakeEngine::Instance().ClearCalls();
        s.clockwise ? c.clockwiseButtonClick() : c.counterclockwiseButtonClick();
        EXPECT_EQ(clip_->cropInfo->degrees, s.degrees);
        const auto rotations = calls("CutEngine_SetVideoRotate");
        ASSERT_EQ(rotations.size(), 1u);
        EXPECT_EQ(rotations[0].Int(0), kClipId);
        EXPECT_EQ(rotations[0].Int(1), s.degrees);
    }
    // Flips toggle and reach the engine with the rotation.
    c.cropHorizontalButtonClick();
    // Two vertical flips cancel out and leave flipy at 0, while the single horizontal flip stays
    // at 1.
    c.cropVerticalButtonClick();
    c.cropVerticalButtonClick();
    EXPECT_EQ(clip_->cropInfo->flipx, 1);
    EXPECT_EQ(clip_->cropInfo->flipy, 0);
    // The list still holds the loop's last rotation, so back() picks the latest call. Its argument
    // 2 carries the horizontal flip.
    EXPECT_EQ(calls("CutEngine_SetVideoRotate").back().Int(2), 1);
}

// The position in the list and the stored aspect are different numbers: entry 1 stores 3, entry 2
// stores 1, entry 3 stores 2 and entry 0 stores 0. Both the record and argument 4 of the engine
// call must hold the stored value, not the position.
TEST_F(ShellClipPanelsTest, TheAspectListStoresTheValueOfTheChosenEntry)
{
    MainController &c = startWithClip();
    const MainWindow &w = c.outlets();
    const struct {
        int index, aspect;
    } cases[] = {{1, 3}, {2, 1}, {3, 2}, {0, 0}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.index);
        // Renewed on each pass, since the previous choice has already marked the project unsaved.
        c.setIsProjectSaved(true);
        fakeengine::FakeEngine::Instance().ClearCalls();
        w.aspectCombobox->selectItemAtIndex(k.index);
        EXPECT_EQ(clip_->cropInfo->aspect, k.aspect);
        const auto adjust = calls("CutEngine_SetAjust");
        ASSERT_EQ(adjust.size(), 1u);
        EXPECT_EQ(adjust[0].Int(4), k.aspect);
        EXPECT_FALSE(c.isProjectSaved());
    }
    // Opening a clip shows its aspect without editing it.
    auto other = std::make_shared<VideoInfo>();
    other->itemId = 8;
    // The mapping run backwards: a stored aspect of 3 must show as entry 1. The list changes its
    // selection here too, but because a clip is being opened, so the record must keep its 3 and
    // the project must stay saved.
    other->cropInfo->aspect = 3;
    c.setIsProjectSaved(true);
    c.initVideoInfo(other);
    EXPECT_EQ(w.aspectCombobox->indexOfSelectedItem(), 1);
    EXPECT_EQ(other->cropInfo->aspect, 3);
    EXPECT_TRUE(c.isProjectSaved());
}

// The expected size of 640 by 360 is the frame size startWithClip put into fileInfo. The list
// entry has to return to 0 along with the record, or the panel would show an aspect the clip no
// longer has.
TEST_F(ShellClipPanelsTest, CropResetRestoresTheWholeFrameInTheEnginesOrder)
{
    MainController &c = startWithClip();
    *clip_->cropInfo = CropInfo{};
    // Values other than the reset ones, so that the checks below can tell a reset field from one
    // that was not touched.
    clip_->cropInfo->x = 10;
    clip_->cropInfo->degrees = 90;
    clip_->cropInfo->flipx = 1;
    clip_->cropInfo->aspect = 2;
    c.cropResetButtonClick();
    EXPECT_EQ(clip_->cropInfo->x, 0);
    EXPECT_EQ(clip_->cropInfo->w, 640);
    EXPECT_EQ(clip_->cropInfo->h, 360);
    EXPECT_EQ(clip_->cropInfo->degrees, 0);
    EXPECT_EQ(clip_->cropInfo->flipx, 0);
    EXPECT_EQ(clip_->cropInfo->aspect, 0);
    EXPECT_EQ(c.outlets().aspectCombobox->indexOfSelectedItem(), 0);
    // The whole list is compared, so the reset makes exactly these three calls in this order:
    // rotation, crop rectangle, adjustment. It relies on startWithClip having left the list empty.
    EXPECT_EQ(calls(), (std::vector<std::string>{"CutEngine_SetVideoRotate", "CutEngine_SetCropRect", "CutEngine_SetAjust"}));
}

// Follows a clip's effects in the three places that must agree: the record's effectData, the cells
// of the effect list and the fake engine's own list. It fills the clip up, removes one effect,
// tries with no clip open, then removes the rest.
TEST_F(ShellClipPanelsTest, EffectsAreRemovedOneByOneOrAllAndLeaveTheClipsRecord)
{
    MainController &c = startWithClip();
    std::vector<std::shared_ptr<EffectInfo>> templates;
    // Five templates for a clip that takes four: 1001 to 1004 go in and 1005 is turned away.
    // Adding is a two-step affair, first setting the current template and then pressing the
    // button.
    for (int id : {1001, 1002, 1003, 1004, 1005}) {
        templates.push_back(std::make_shared<EffectInfo>());
        templates.back()->effectID = id;
        c.setCurrentEffectInfo(templates.back());
        c.addEffectButtonClick();
    }
    // A fifth adds nothing; the same template twice adds nothing.
    ASSERT_EQ(clip_->effectData.size(), 4u);
    c.setCurrentEffectInfo(templates[0]);
    c.addEffectButtonClick();
    EXPECT_EQ(clip_->effectData.size(), 4u);
    VRXViewList *list = c.effectViewList();
    // The list pointer is used throughout the rest of the test, so a null one has to stop it here.
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 4);

    // No selected cell: nothing.
    list->setSeleteViewByIndex(-1);
    fakeengine::FakeEngine::Instance().ClearCalls();
    c.removeEffectButtonClick();
    EXPECT_EQ(clip_->effectData.size(), 4u);
    EXPECT_TRUE(calls().empty());

    // The second cell: one engine removal, the record leaves effectData.
    list->setSeleteViewByIndex(1);
    // The engine is told the instanceID and not the effectID. It is read before the removal,
    // because afterwards index 1 holds the next record, the one of effect 1003.
    const int instance = clip_->effectData[1]->instanceID;
    c.setIsProjectSaved(true);
    c.removeEffectButtonClick();
    ASSERT_EQ(clip_->effectData.size(), 3u);
    EXPECT_EQ(clip_->effectData[1]->effectID, 1003);
    const auto removed = calls("CutEngine_DelEffect");
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].Int(1), instance);
    // The engine's remaining effects keep their order with 1002 gone from the middle, matching the
    // record.
    EXPECT_EQ(fakeengine::FakeEngine::Instance().EffectsOf(kClipId), (std::vector<int>{1001, 1003, 1004}));
    EXPECT_FALSE(c.isProjectSaved());

    // No open clip: nothing, even with a selected cell.
    list->setSeleteViewByIndex(0);
    c.initVideoInfo(nullptr);
    fakeengine::FakeEngine::Instance().ClearCalls();
    c.removeEffectButtonClick();
    c.removeAllEffectButtonClick();
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(clip_->effectData.size(), 3u);

    // The same clip opened again still has its three effects, so removing all has something to
    // clear from the record, the list and the engine.
    c.initVideoInfo(clip_);
    c.removeAllEffectButtonClick();
    EXPECT_TRUE(clip_->effectData.empty());
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(fakeengine::FakeEngine::Instance().EffectsOf(kClipId).empty());
}

// The sliders' handlers: value, label text, record field.
struct SliderCase {
    const char *name;
    // Pointers to members and not to widgets: the table is built before any window exists, and
    // each test binds it to its own window with w.*k.slider.
    VRXCustomSlider *MainWindow::*slider;
    VRXTextField *MainWindow::*label;
    // The handler the test calls by hand after setting the slider's value.
    void (MainController::*handler)();
    int value;
    // The exact label text, unit included.
    const char *text;
    // Reads the field from whichever VideoInfo it is given, so one case can be applied both to the
    // test's clip and to an untouched record for comparison.
    std::function<int(const VideoInfo &)> field;
    // The engine call expected from this slider: picture values go out with CutEngine_SetAjust,
    // sound values with CutEngine_SetAudio.
    const char *engineCall;
};

// Shared by three tests below. The units differ by slider: a percent sign for level, brightness,
// saturation and volume, nothing for hue, and \".sec\" for the fades, so a fade in of 3 reads
// \"3.sec\". Negative values keep their sign, as in \"-40%\".
const SliderCase kSliderCases[] = {
    {"level", &MainWindow::levelSlider, &MainWindow::levelValue, &MainController::refleshLevel, -40, "-40%",
     [](const VideoInfo &v) { return v.levelValue; }, "CutEngine_SetAjust"},
    {"brightness", &MainWindow::brightnessSlider, &MainWindow::brightnessValue, &MainController::refleshBrightness, 50,
     "50%", [](const VideoInfo &v) { return v.brightnessValue; }, "CutEngine_SetAjust"},
    {"hue", &MainWindow::hueSlider, &MainWindow::hueValue, &MainController::refleshHue, 40, "40",
     [](const VideoInfo &v) { return v.hueValue; }, "CutEngine_SetAjust"},
    {"saturation", &MainWindow::saturationSlider, &MainWindow::saturationValue, &MainController::refleshSaturation,
     -100, "-100%", [](const VideoInfo &v) { return v.saturationValue; }, "CutEngine_SetAjust"},
    {"volume", &MainWindow::audioVolumeSlider, &MainWindow::volumeValue, &MainController::refleshAudioVolume, 35,
     "35%", [](const VideoInfo &v) { return v.audioInfo->volumeValue; }, "CutEngine_SetAudio"},
    {"fade in", &MainWindow::fadeInSlider, &MainWindow::fadeInValue, &MainController::refleshFadeIn, 3, "3.sec",
     [](const VideoInfo &v) { return v.audioInfo->fadeInValue; }, "CutEngine_SetAudio"},
    {"fade out", &MainWindow::fadeOutSlider, &MainWindow::fadeOutValue, &MainController::refleshFadeOut, 7, "7.sec",
     [](const VideoInfo &v) { return v.audioInfo->fadeOutValue; }, "CutEngine_SetAudio"},
};

// Setting the value and running the handler may together cause just one engine call, since the
// full call list is compared with a single name. A slider that also told the engine when set from
// code would fail here.
TEST_F(ShellClipPanelsTest, EachSliderWritesItsLabelItsFieldAndTheEngine)
{
    MainController &c = startWithClip();
    const MainWindow &w = c.outlets();
    for (const SliderCase &k : kSliderCases) {
        SCOPED_TRACE(k.name);
        c.setIsProjectSaved(true);
        fakeengine::FakeEngine::Instance().ClearCalls();
        (w.*k.slider)->setIntValue(k.value);
        (c.*k.handler)();
        EXPECT_EQ((w.*k.label)->text(), k.text);
        EXPECT_EQ(k.field(*clip_), k.value);
        EXPECT_EQ(calls(), std::vector<std::string>{k.engineCall});
        EXPECT_FALSE(c.isProjectSaved());
    }
    const auto adjust = calls("CutEngine_SetAjust");
    (void)adjust;
}

// What a person sees: in each panel the slider on the row of a label's
// caption drives that label's value (found by where the controls sit, not by
// their names); a click on its track changes the clip.
TEST_F(ShellClipPanelsTest, TheSliderBesideEachLabelDrivesThatLabelsValue)
{
    MainController &c = startWithClip();
    const MainWindow &w = c.outlets();
    // The test clicks at real positions, so the window has to be on screen and its controls laid
    // out.
    w.window->show();
    // The fades on, so that their sliders take input.
    w.fadeInRadio->selectCellAtIndex(1);
    c.fadeInRadioClick();
    w.fadeOutRadio->selectCellAtIndex(1);
    c.fadeOutRadioClick();
    ASSERT_TRUE(w.fadeInSlider->isEnabled());
    for (const SliderCase &k : kSliderCases) {
        SCOPED_TRACE(k.name);
        VRXTextField *value = w.*k.label;
        QWidget *box = value->parentWidget();
        ASSERT_NE(box, nullptr);
        // The boxes take turns on screen: this one is shown so that it can be clicked, and hidden
        // again at the end of the pass.
        box->show();
        // The slider of the value's box whose row holds the value.
        const int row = value->geometry().center().y();
        VRXCustomSlider *beside = nullptr;
        for (auto *slider : box->findChildren<VRXCustomSlider *>(Qt::FindDirectChildrenOnly))
            if (slider->geometry().top() <= row && row <= slider->geometry().bottom())
                beside = slider;
        ASSERT_NE(beside, nullptr);
        EXPECT_EQ(beside, w.*k.slider);
        const int before = k.field(*clip_);
        fakeengine::FakeEngine::Instance().ClearCalls();
        // A click on the slider's track, away from where it stands.
        const double fraction = (before - beside->minValue()) / (beside->maxValue() - beside->minValue());
        const QPoint onTrack(int(beside->width() * (fraction > 0.5 ? 0.2 : 0.8)), beside->height() / 2);
        QTest::mouseClick(beside, Qt::LeftButton, {}, onTrack);
        EXPECT_NE(k.field(*clip_), before);
        // Takes the leading whole number and drops the unit: \"-40%\" gives -40 and \"3.sec\"
        // gives 3.
        const QString shown = QRegularExpression(QStringLiteral("^-?\\d+")).match(value->text()).captured();
        EXPECT_EQ(shown.toInt(), k.field(*clip_)) << value->text().toStdString();
        // The press and the release each tell the engine.
        const std::vector<std::string> told = calls();
        EXPECT_FALSE(told.empty());
        // The number of calls is left open, but all of them must be the one this slider stands
        // for.
        EXPECT_EQ(std::count(told.begin(), told.end(), k.engineCall), std::ptrdiff_t(told.size()));
        box->hide();
    }
}

// Closes the clip and never opens a caption or a transition record, then works the controls of all
// the panels. Labels and buttons must follow, while the records, the engine's settings and the
// saved mark stay as they were.
TEST_F(ShellClipPanelsTest, WithoutAnOpenClipOnlyTheLabelsChange)
{
    MainController &c = startWithClip();
    const MainWindow &w = c.outlets();
    c.initVideoInfo(nullptr);
    c.initAudioInfo(nullptr);
    // A fresh record serves as the reference for the old clip. This works because startWithClip
    // changed just the id and the frame size, which none of the slider fields read.
    const auto before = std::make_shared<VideoInfo>();
    for (const SliderCase &k : kSliderCases) {
        SCOPED_TRACE(k.name);
        (w.*k.slider)->setIntValue(k.value);
        (c.*k.handler)();
        EXPECT_EQ((w.*k.label)->text(), k.text);
        EXPECT_EQ(k.field(*clip_), k.field(*before)) << "the last clip is left alone";
    }
    // No setDataInfo call was made, so there is no record to take the length, yet the label must
    // still show it.
    w.transitionSlider->setIntValue(4);
    c.refleshTransitionSlider();
    EXPECT_EQ(w.transitionValue->text(), "4 S");
    // These handlers take no argument and are run one after the other; each has to cope with the
    // missing clip, caption or transition by itself.
    for (auto handler : {&MainController::resetVideoButtonClick, &MainController::resetAudioButtonClick,
                         &MainController::clockwiseButtonClick, &MainController::counterclockwiseButtonClick,
                         &MainController::cropHorizontalButtonClick, &MainController::cropVerticalButtonClick,
                         &MainController::cropResetButtonClick, &MainController::removeEffectButtonClick,
                         &MainController::removeAllEffectButtonClick, &MainController::textUnderlineButtonClick,
                         &MainController::finishRefreshTransitionSlider})
        (c.*handler)();
    w.aspectCombobox->selectItemAtIndex(2);
    // From here on the caption controls are used while no caption is open.
    c.changeFont(QFont("Helvetica"), fontpanel::kBoldTrait);
    c.changeAttributes(1);
    c.textColorWellClick(Qt::red);
    c.textCenterButtonClick(w.textCenterButton);
    c.textLeftButtonClick(w.textLeftButton2);
    w.contextTextField->setPlainText("typed");
    EXPECT_EQ(clip_->cropInfo->degrees, 0);
    EXPECT_TRUE(c.isProjectSaved());
    // Other engine calls are allowed; the names starting with CutEngine_Set or
    // CutEngine_setSubtitle, which would change a clip or a caption, are not.
    for (const std::string &name : calls())
        EXPECT_EQ(name.find("CutEngine_Set"), std::string::npos) << name;
    for (const std::string &name : calls())
        EXPECT_EQ(name.find("CutEngine_setSubtitle"), std::string::npos) << name;
    // The controls still follow: the centre alignment and position 12 show.
    EXPECT_TRUE(w.textCenterButton->isChecked());
    EXPECT_TRUE(w.textLeftButton2->isChecked());
}

TEST_F(ShellClipPanelsTest, ResettingThePictureKeepsTheHue)
{
    MainController &c = startWithClip();
    const MainWindow &w = c.outlets();
    // All four values start away from 0, so the test can tell the three that are reset from the
    // hue, which must survive.
    clip_->levelValue = 20;
    clip_->brightnessValue = -30;
    clip_->saturationValue = 60;
    clip_->hueValue = 40;
    // The fields were written directly, behind the controls' back. Opening the clip again brings
    // the sliders and labels in line before the reset.
    c.initVideoInfo(clip_);
    c.resetVideoButtonClick();
    EXPECT_EQ(clip_->hueValue, 40);
    EXPECT_EQ(w.hueValue->text(), "40");
    // The tuples copy the record's values when the list is built, which is after the reset, so
    // they hold the new values.
    for (auto [slider, label, value] : {std::tuple{w.levelSlider, w.levelValue, clip_->levelValue},
                                        std::tuple{w.brightnessSlider, w.brightnessValue, clip_->brightnessValue},
                                        std::tuple{w.saturationSlider, w.saturationValue, clip_->saturationValue}}) {
        EXPECT_EQ(value, 0);
        EXPECT_EQ(slider->intValue(), 0);
        EXPECT_EQ(label->text(), "0%");
    }
    // One adjustment call covers all the fields. Since the list was not cleared after reopening
    // the clip, this also shows that loading the values sent nothing.
    EXPECT_EQ(calls(), std::vector<std::string>{"CutEngine_SetAjust"});
}

// Row 0 of the radio group means off and row 1 on. Switching off does more than store the row: it
// sets slider, label and record to 0, disables the slider and tells the engine.
TEST_F(ShellClipPanelsTest, TheFadeRadioRowZeroTurnsTheFadeOff)
{
    MainController &c = startWithClip();
    const MainWindow &w = c.outlets();
    ASSERT_GE(w.fadeInRadio->numberOfCells(), 2);
    w.fadeInRadio->selectCellAtIndex(1);
    c.fadeInRadioClick();
    EXPECT_TRUE(w.fadeInSlider->isEnabled());
    EXPECT_EQ(clip_->audioInfo->fadeInRadio, 1);
    // A length other than 0, so that switching off has something to clear.
    w.fadeInSlider->setIntValue(5);
    c.refleshFadeIn();
    EXPECT_EQ(clip_->audioInfo->fadeInValue, 5);

    w.fadeInRadio->selectCellAtIndex(0);
    c.fadeInRadioClick();
    EXPECT_EQ(w.fadeInSlider->intValue(), 0);
    EXPECT_EQ(w.fadeInValue->text(), "0.sec");
    EXPECT_EQ(clip_->audioInfo->fadeInValue, 0);
    EXPECT_EQ(clip_->audioInfo->fadeInRadio, 0);
    EXPECT_FALSE(w.fadeInSlider->isEnabled());
    // Argument 2 of the audio call is the fade in.
    EXPECT_EQ(calls("CutEngine_SetAudio").back().Int(2), 0);

    // The audio reset: full volume, both fades off and their sliders disabled.
    clip_->audioInfo->volumeValue = 30;
    clip_->audioInfo->fadeOutValue = 4;
    clip_->audioInfo->fadeOutRadio = 1;
    c.resetAudioButtonClick();
    EXPECT_EQ(clip_->audioInfo->volumeValue, 100);
    EXPECT_EQ(w.volumeValue->text(), "100%");
    EXPECT_EQ(clip_->audioInfo->fadeOutValue, 0);
    EXPECT_FALSE(w.fadeOutSlider->isEnabled());
    // Argument 1 of the audio call is the volume; the reset goes to 100 and not to 0.
    EXPECT_EQ(calls("CutEngine_SetAudio").back().Int(1), 100);
}

// Two handlers share the work. refleshTransitionSlider runs during the drag and stores and shows
// the length; finishRefreshTransitionSlider runs on release, works out the start and makes the
// engine call. The transition ends with the clip: start 20 plus length 10 minus transition length
// 4 gives 26.
TEST_F(ShellClipPanelsTest, ReleasingTheTransitionSliderPlacesTheTransitionAtTheClipsEnd)
{
    MainController &c = startWithClip();
    const MainWindow &w = c.outlets();
    auto record = std::make_shared<VRXtimeAxisDataInfo>();
    record->currStartTime = 20;
    record->currTimeLen = 10;
    // The engine is given this instance id as argument 0, so it identifies which transition moves.
    record->transitionInstanceID = 3;
    record->transitionTimeLen = 2;
    c.setDataInfo(record);
    w.transitionSlider->setIntValue(4);
    c.refleshTransitionSlider();
    EXPECT_EQ(record->transitionTimeLen, 4.0f);
    EXPECT_TRUE(calls("CutEngine_SetTranition").empty()) << "dragging only shows the length";
    c.finishRefreshTransitionSlider();
    EXPECT_EQ(w.transitionValue->text(), "4 S");
    EXPECT_EQ(record->transitionStartTime, 26.0f);
    const auto set = calls("CutEngine_SetTranition");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].Int(0), 3);
    // The record keeps the start in its own units; the engine gets it converted by
    // EngineUnits::startMicros.
    EXPECT_EQ(set[0].Int(1), EngineUnits::startMicros(26.0f));
}

// Bold is stored as 0 or 1 and italic as 0 or 2, and fontStyle is their sum here, as no underline
// is set. Bold or italic alone sets its own field, both together change nothing, and the two
// \"un\" traits clear just their own field: from 1 and 2, unbold leaves 0 and 2, a style of 2.
TEST_F(ShellClipPanelsTest, FontTraitsSetBoldAndItalicOnlyWhenExactlyOne)
{
    const struct {
        int bBefore, iBefore, traits, bAfter, iAfter;
    } cases[] = {
        {0, 0, fontpanel::kBoldTrait, 1, 0},
        {0, 0, fontpanel::kItalicTrait, 0, 2},
        {0, 0, fontpanel::kBoldTrait | fontpanel::kItalicTrait, 0, 0},
        {1, 2, fontpanel::kBoldTrait | fontpanel::kItalicTrait, 1, 2},
        {1, 2, 0, 1, 2},
        {1, 2, fontpanel::kUnboldTrait, 0, 2},
        {1, 2, fontpanel::kUnitalicTrait, 1, 0},
    };
    MainController &c = startWithClip();
    c.initTextInfo(caption_);
    for (const auto &k : cases) {
        SCOPED_TRACE(k.traits);
        // Each case sets its own starting point, so the order of the table does not matter.
        caption_->bStype = k.bBefore;
        caption_->iStype = k.iBefore;
        fakeengine::FakeEngine::Instance().ClearCalls();
        QFont font("Helvetica");
        // The caption stores whole points and the fraction is dropped: 18.5 becomes 18.
        font.setPointSizeF(18.5);
        c.changeFont(font, k.traits);
        EXPECT_EQ(caption_->bStype, k.bAfter);
        EXPECT_EQ(caption_->iStype, k.iAfter);
        EXPECT_EQ(caption_->fontStyle, k.bAfter + k.iAfter);
        EXPECT_EQ(caption_->fontSize, 18);
        const auto style = calls("CutEngine_setSubtitleEffectFontStyle");
        ASSERT_EQ(style.size(), 1u);
        EXPECT_EQ(style[0].Int(1), k.bAfter + k.iAfter);
    }
}

// Underline adds 4 to the style: bold 1 plus underline 4 gives 5. A second press of the button
// takes the 4 away and leaves 1. The panel's changeAttributes(1) must reach the same 5 by its own
// route.
TEST_F(ShellClipPanelsTest, BoldAndUnderlineGiveStyleFiveThroughTheButtonOrThePanel)
{
    MainController &c = startWithClip();
    const MainWindow &w = c.outlets();
    c.initTextInfo(caption_);
    c.changeFont(QFont("Helvetica"), fontpanel::kBoldTrait);
    c.textUnderlineButtonClick();
    EXPECT_EQ(caption_->underlineStype, 4);
    EXPECT_EQ(caption_->fontStyle, 5);
    EXPECT_TRUE(w.textUnderlineButton->isChecked());
    c.textUnderlineButtonClick();
    EXPECT_EQ(caption_->fontStyle, 1);
    EXPECT_FALSE(w.textUnderlineButton->isChecked());
    fakeengine::FakeEngine::Instance().ClearCalls();
    c.changeAttributes(1);
    EXPECT_EQ(caption_->underlineStype, 4);
    EXPECT_EQ(caption_->fontStyle, 5);
    EXPECT_EQ(calls("CutEngine_setSubtitleEffectFontStyle").back().Int(1), 5);
    // The panel's route also sends the caption's colour, once.
    EXPECT_EQ(calls("CutEngine_setSubtitleEffectFontColor").size(), 1u);
}

// Walks through the life of the font panel: opened by the button, fed a choice, closed by typing.
// There is a single panel, so asking for the shared one again must return the same pointer.
TEST_F(ShellClipPanelsTest, TheSharedFontPanelReportsTraitsAndUnderline)
{
    MainController &c = startWithClip();
    c.initTextInfo(caption_);
    // The starting font checked below is the one for an empty text field, so the field is emptied
    // before the panel opens.
    c.outlets().contextTextField->clear();
    c.textFontButtonClick();
    fontpanel::FontPanel *panel = fontpanel::FontPanel::existingFontPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(fontpanel::FontPanel::sharedFontPanel(nullptr), panel) << "one shared panel";
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->dialog()->isModal());
    // An empty field starts the panel at Helvetica bold oblique, 12 points.
    EXPECT_TRUE(panel->panelFont().bold());
    EXPECT_TRUE(panel->panelFont().italic());
    ASSERT_TRUE(caption_->font.has_value());
    EXPECT_EQ(caption_->font->pointSize, 12.0);

    QFont chosen("Helvetica", 20);
    chosen.setBold(true);
    chosen.setUnderline(true);
    // The signal is emitted by hand, which stands in for a choice in the dialog without depending
    // on its inner widgets.
    emit panel->dialog()->currentFontChanged(chosen);  // a choice in the dialog
    EXPECT_EQ(caption_->bStype, 1);
    EXPECT_EQ(caption_->underlineStype, 4);
    // Bold 1 plus underline 4. There is no 2 for italic: the chosen font is upright, although the
    // panel started with an oblique one.
    EXPECT_EQ(caption_->fontStyle, 5);
    EXPECT_EQ(caption_->fontSize, 20);
    // Typing closes the panel.
    c.outlets().contextTextField->setPlainText("Hello");
    EXPECT_FALSE(panel->isVisible());
}

// A name such as \"Helvetica-BoldOblique\" is split into a family and its style. The way back is
// not letter for letter: the same font is named \"Helvetica-BoldItalic\", because QFont keeps just
// an italic state here.
TEST_F(ShellClipPanelsTest, FontNamesResolveThroughFontMatching)
{
    const QFont font = fontpanel::fontNamed("Helvetica-BoldOblique", 12.0);
    EXPECT_EQ(font.family(), "Helvetica");
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_EQ(font.pointSizeF(), 12.0);
    // QFontInfo reports the font actually matched, which may be a substitute. Asking just for some
    // family lets the test pass on a machine without Helvetica.
    EXPECT_FALSE(QFontInfo(font).family().isEmpty());
    // Bold and italic together give 3; a plain font gives 0.
    EXPECT_EQ(fontpanel::traitsOfFont(font), 3);
    EXPECT_EQ(fontpanel::nameOfFont(font), "Helvetica-BoldItalic");
    EXPECT_EQ(fontpanel::traitsOfFont(fontpanel::fontNamed("Times", 10)), 0);
}

// The tens digit of a code is the column, 1 left, 2 centre and 3 right, and the units digit is the
// button's number in that column, so textCenterButton3 sends 23. A handler is told which button
// was pressed through its argument.
TEST_F(ShellClipPanelsTest, PositionButtonsSendTheirCodesThroughTheirColumnsHandler)
{
    MainController &c = startWithClip();
    const MainWindow &w = c.outlets();
    c.initTextInfo(caption_);
    const struct {
        VRXButton *MainWindow::*button;
        int code;
        void (MainController::*handler)(QObject *);
    } cases[] = {
        {&MainWindow::textLeftButton1, 11, &MainController::textLeftButtonClick},
        {&MainWindow::textLeftButton2, 12, &MainController::textLeftButtonClick},
        {&MainWindow::textLeftButton3, 13, &MainController::textLeftButtonClick},
        {&MainWindow::textCenterButton1, 21, &MainController::textCenterButtonClick},
        {&MainWindow::textCenterButton2, 22, &MainController::textCenterButtonClick},
        {&MainWindow::textCenterButton3, 23, &MainController::textCenterButtonClick},
        {&MainWindow::textRightButton1, 31, &MainController::textRightButtonClick},
        {&MainWindow::textRightButton2, 32, &MainController::textRightButtonClick},
        {&MainWindow::textRightButton3, 33, &MainController::textRightButtonClick},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.code);
        c.setIsProjectSaved(true);
        fakeengine::FakeEngine::Instance().ClearCalls();
        (c.*k.handler)(w.*k.button);
        EXPECT_EQ(caption_->postion, k.code);
        EXPECT_EQ(calls("CutEngine_setSubtitleEffectTextPositionById").back().Int(1), k.code);
        EXPECT_FALSE(c.isProjectSaved());
        // Counts the checked buttons of the whole group: choosing a position must also release the
        // previous one.
        int selected = 0;
        for (VRXButton *b : c.textButtonData())
            selected += b->isChecked() ? 1 : 0;
        EXPECT_EQ(selected, 1);
        EXPECT_TRUE((w.*k.button)->isChecked());
    }
    // Another column's button is not this handler's.
    c.textLeftButtonClick(w.textRightButton2);
    EXPECT_EQ(caption_->postion, 33);
    // A real click goes the same way.
    w.textCenterButton2->click();
    EXPECT_EQ(caption_->postion, 22);
}

// Alignment 0 is left, 1 centre and 2 right, and opening a caption sends a known one to the engine
// again. An alignment outside these, such as 7, is not sent; its alignButton is null and is read
// only when sent is true.
TEST_F(ShellClipPanelsTest, ACaptionLoadsIntoThePanelAndReSendsItsAlignment)
{
    const struct {
        int alignment, postion;
        VRXButton *MainWindow::*alignButton;
        VRXButton *MainWindow::*positionButton;
        bool sent;
    } cases[] = {
        {1, 23, &MainWindow::textCenterButton, &MainWindow::textCenterButton3, true},
        {0, 32, &MainWindow::textLeftButton, &MainWindow::textRightButton2, true},
        {2, 99, &MainWindow::textRightButton, &MainWindow::textLeftButton1, true},  // unknown code: top left
        {7, 11, nullptr, &MainWindow::textLeftButton1, false},
    };
    MainController &c = startWithClip();
    const MainWindow &w = c.outlets();
    for (const auto &k : cases) {
        SCOPED_TRACE(k.alignment);
        // A new caption for each case, so that no field carries over from the one before.
        auto caption = std::make_shared<TextInfo>();
        caption->instanceID = kCaptionId;
        caption->alignment = k.alignment;
        caption->postion = k.postion;
        caption->context = "Title";
        caption->color = QColor(255, 0, 0);
        caption->underlineStype = 4;
        c.setIsProjectSaved(true);
        fakeengine::FakeEngine::Instance().ClearCalls();
        c.initTextInfo(caption);
        EXPECT_EQ(c.textInfo(), caption);
        EXPECT_EQ(w.contextTextField->toPlainText(), "Title");
        EXPECT_EQ(w.contextTextField->textColor(), QColor(255, 0, 0));
        EXPECT_TRUE(w.textUnderlineButton->isChecked());
        EXPECT_TRUE((w.*k.positionButton)->isChecked());
        // Loading fills the text field from code, which must not be taken for typing and sent back
        // as an edit.
        EXPECT_TRUE(calls("CutEngine_setSubtitleEffectText").empty()) << "loading is no edit";
        EXPECT_TRUE(c.isProjectSaved()) << "loading is no edit";
        const auto aligned = calls("CutEngine_setSubtitleEffectTextAlignment");
        EXPECT_EQ(aligned.size(), k.sent ? 1u : 0u);
        if (k.sent) {
            EXPECT_EQ(aligned[0].Int(1), k.alignment);
            EXPECT_TRUE((w.*k.alignButton)->isChecked());
        }
    }
}

// Checks both routes in full: text from the field into the record and the engine, and a colour
// from the well through its dialog into the record, the field and the engine.
TEST_F(ShellClipPanelsTest, TypingAndTheColourWellReachTheCaption)
{
    MainController &c = startWithClip();
    const MainWindow &w = c.outlets();
    c.initTextInfo(caption_);
    c.setIsProjectSaved(true);
    w.contextTextField->setPlainText("Hello there");
    EXPECT_EQ(caption_->context, "Hello there");
    EXPECT_EQ(calls("CutEngine_setSubtitleEffectText").back().Text(1), "Hello there");
    EXPECT_FALSE(c.isProjectSaved());

    w.textColorWell2->click();
    // The dialog is looked up by object name among the window's children, so both the name and the
    // parent must stay as they are for this to find it.
    auto *dialog = w.window->findChild<QColorDialog *>("TextColorPanel");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    dialog->setCurrentColor(QColor(0, 0, 255));
    dialog->accept();
    EXPECT_EQ(caption_->color, QColor(0, 0, 255));
    EXPECT_EQ(c.selecteListView(), 5);
    EXPECT_EQ(w.contextTextField->textColor(), QColor(0, 0, 255));
    // The colour travels as one number with alpha, red, green and blue from the top byte down:
    // opaque blue is FF, 00, 00, FF. The top bit is set, so the signed argument is cast to
    // unsigned before comparing.
    EXPECT_EQ(uint32_t(calls("CutEngine_setSubtitleEffectFontColor").back().Int(1)), 0xFF0000FFu);
}

// Choosing a tab must show its box, hide the previous one and update the list number, 7 for crop
// and 9 for effects. The boxes are checked with isHidden, which tells a box's own state even if
// the window around it is not on screen.
TEST_F(ShellClipPanelsTest, TheSettingsKindTabsShowTheirPanels)
{
    MainController &c = startWithClip();
    const MainWindow &w = c.outlets();
    c.settingCropButtonClick();
    EXPECT_EQ(c.selecteListView(), 7);
    EXPECT_EQ(c.selectedButtonIndex(), -1);
    EXPECT_TRUE(w.settingCropButton->isChecked());
    EXPECT_FALSE(w.cropBox->isHidden());
    c.settingEffectButtonClick();
    EXPECT_EQ(c.selecteListView(), 9);
    EXPECT_TRUE(w.settingEffectButton->isChecked());
    EXPECT_FALSE(w.effectBox->isHidden());
    EXPECT_TRUE(w.cropBox->isHidden());
    // The selected tab again: nothing.
    c.settingEffectButtonClick();
    EXPECT_EQ(c.selecteListView(), 9);
    // The last two tabs are pressed through the buttons themselves, so their connections are
    // covered as well.
    w.settingAudioButton->click();
    EXPECT_FALSE(w.audioBox->isHidden());
    w.settingVideoButton->click();
    EXPECT_FALSE(w.videoABox->isHidden());
}

// Every kind of edit leaves unsaved changes, so quitting asks; while a
// project loads, nothing does.
TEST_F(ShellClipPanelsTest, AfterEachKindOfEditTheQuitPromptAppears)
{
    // Declared before the table because the lambdas capture it by reference. It is null until the
    // loop sets it, so an edit may run only after startWithClip.
    MainController *c = nullptr;
    const struct {
        const char *what;
        std::function<void()> edit;
    } edits[] = {
        {"contrast", [&] { c->refleshLevel(); }},
        {"hue", [&] { c->refleshHue(); }},
        {"volume", [&] { c->refleshAudioVolume(); }},
        {"fade", [&] { c->refleshFadeOut(); }},
        {"fade radio", [&] { c->fadeInRadioClick(); }},
        {"picture reset", [&] { c->resetVideoButtonClick(); }},
        {"sound reset", [&] { c->resetAudioButtonClick(); }},
        {"flip", [&] { c->cropHorizontalButtonClick(); }},
        {"rotation", [&] { c->counterclockwiseButtonClick(); }},
        {"crop reset", [&] { c->cropResetButtonClick(); }},
        {"aspect",
         [&] {
             // The edit runs twice per pass, so it has to pick a different entry each time: from
             // entry 0 the first run selects 2 and the second selects 1. Choosing the entry
             // already shown would be no change.
             VRXCombobox *box = c->outlets().aspectCombobox;
             box->selectItemAtIndex(box->indexOfSelectedItem() == 2 ? 1 : 2);
         }},
        {"effects removed", [&] { c->removeAllEffectButtonClick(); }},
        {"transition length", [&] { c->finishRefreshTransitionSlider(); }},
        {"caption text", [&] { c->outlets().contextTextField->setPlainText("x"); }},
        {"font", [&] { c->changeFont(QFont("Helvetica"), 2); }},
        {"underline button", [&] { c->textUnderlineButtonClick(); }},
        {"underline panel", [&] { c->changeAttributes(1); }},
        {"colour", [&] { c->textColorWellClick(Qt::yellow); }},
        {"alignment", [&] { c->textRightButtonClick(c->outlets().textRightButton); }},
        {"position", [&] { c->textRightButtonClick(c->outlets().textRightButton3); }},
    };
    // Runs each edit twice on a fresh start: once while a project counts as loading, when the
    // saved mark must stay, and once afterwards, when it must go and quitting must ask.
    for (const auto &k : edits) {
        SCOPED_TRACE(k.what);
        c = &startWithClip();
        // The transition and caption edits need an open record, since without one they change
        // nothing but the controls.
        c->setDataInfo(std::make_shared<VRXtimeAxisDataInfo>());
        c->initTextInfo(caption_);
        // Marks the project as still loading.
        c->setIsAddProject(true);
        c->setIsProjectSaved(true);
        k.edit();
        EXPECT_TRUE(c->isProjectSaved()) << "a loading project is no edit";
        c->setIsAddProject(false);
        k.edit();
        EXPECT_FALSE(c->isProjectSaved());
        // Drops alerts left from earlier passes, so that the count below covers this quit alone.
        alerts_.clear();
        answerAlerts({"Cancel"});
        // Cancel keeps the application running, so the answer to the request to quit is false.
        EXPECT_FALSE(c->applicationShouldTerminate());
        ASSERT_EQ(alerts_.size(), 1u);
        EXPECT_EQ(alerts_[0].informativeText, "Do you want to save changes to the project ?");
    }
}

}  // namespace
