// The property panels showing the selected item's stored settings: the
// sound panel (volume, both fades with their radio rows, the fade sliders
// enabled only when a fade is chosen), the picture adjustments, the crop
// aspect list and the transition length; adding effects to the clip.
#include "ShellFixture.h"

#include "FakeEngine.h"
#include "InfoTable.h"
#include "MediaValueObjects.h"
#include "UIRegistries.h"
#include "VRXButton.h"
#include "VRXCombobox.h"
#include "VRXtimeAxisDataInfo.h"
#include "VideoInfo.h"
#include "VRXCustomSlider.h"
#include "VRXRadioGroup.h"
#include "VRXTextField.h"

namespace {

using ShellClipSettingsTest = ShellFixture;

// One controller serves all the rows in turn, so each row also shows that initAudioInfo replaces
// what the row before left in the controls.
TEST_F(ShellClipSettingsTest, TheSoundPanelShowsTheItemsVolumeAndFades)
{
    // A fade's length and its radio row are stored apart. The last row keeps a fade-out of 1 with
    // choice 0, so its slider must read 1 and "1.sec" while being disabled.
    const struct {
        int volume, fadeIn, fadeInChoice, fadeOut, fadeOutChoice;
        const char *volumeText, *fadeInText, *fadeOutText;
    } cases[] = {
        {100, 0, 0, 0, 0, "100%", "0.sec", "0.sec"},
        {35, 3, 1, 7, 2, "35%", "3.sec", "7.sec"},
        {0, 10, 2, 1, 0, "0%", "10.sec", "1.sec"},
    };
    MainController &c = start();
    const MainWindow &w = c.outlets();
    for (const auto &k : cases) {
        SCOPED_TRACE(k.volumeText);
        auto audio = std::make_shared<AudioInfo>();
        audio->volumeValue = k.volume;
        audio->fadeInValue = k.fadeIn;
        audio->fadeInRadio = k.fadeInChoice;
        audio->fadeOutValue = k.fadeOut;
        audio->fadeOutRadio = k.fadeOutChoice;
        c.initAudioInfo(audio);
        // This compares pointers: the controller holds the very object it was given, not a copy.
        EXPECT_EQ(c.audioInfo(), audio);
        EXPECT_EQ(w.audioVolumeSlider->doubleValue(), k.volume);
        EXPECT_EQ(w.volumeValue->text(), k.volumeText);
        EXPECT_EQ(w.fadeInSlider->doubleValue(), k.fadeIn);
        EXPECT_EQ(w.fadeInValue->text(), k.fadeInText);
        // The stored row is selected when the group has it, else none is.
        const auto shown = [](const VRXRadioGroup *group, int row) {
            return row < group->numberOfCells() ? row : -1;
        };
        // The expected row depends on the group's own cell count: row 2 gives 2 in a group of
        // three cells, but -1 in a group of two.
        EXPECT_EQ(w.fadeInRadio->selectedIndex(), shown(w.fadeInRadio, k.fadeInChoice));
        EXPECT_EQ(w.fadeInSlider->isEnabled(), k.fadeInChoice != 0);
        EXPECT_EQ(w.fadeOutSlider->doubleValue(), k.fadeOut);
        EXPECT_EQ(w.fadeOutValue->text(), k.fadeOutText);
        EXPECT_EQ(w.fadeOutRadio->selectedIndex(), shown(w.fadeOutRadio, k.fadeOutChoice));
        EXPECT_EQ(w.fadeOutSlider->isEnabled(), k.fadeOutChoice != 0);
    }
    // A null item is accepted and leaves the controller with no sound settings.
    c.initAudioInfo(nullptr);
    EXPECT_EQ(c.audioInfo(), nullptr);
}

}  // namespace

namespace {

using ShellVideoSettingsTest = ShellFixture;

TEST_F(ShellVideoSettingsTest, TheAspectListShowsItsFourEntriesWithTheirStoredValues)
{
    MainController &c = start();
    const MainWindow &w = c.outlets();
    // Fatal on a mismatch, because the loop below reads entries 0 to 3.
    ASSERT_EQ(w.aspectCombobox->numberOfItems(), 4);
    const QStringList labels = {"Original", "Full", "16:9", "4:3"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w.aspectCombobox->itemText(i), labels[i]);
    const InfoTablePtr table = UIInfoDB::getInstance().getTable(MainController::kAspectTable);
    ASSERT_NE(table, nullptr);
    QStringList values;
    for (int i = 0; i < table->getCount(); ++i)
        values << table->getInfoByIndex(i)->valueText();
    // The stored values do not follow the list order: "Full" is entry 1 but stores 3, and "4:3" is
    // entry 3 but stores 2. Code that goes from a clip's aspect to a list entry has to look the
    // value up in this table.
    EXPECT_EQ(values, QStringList({"0", "3", "1", "2"}));
    // Building it again replaces the table rather than adding to it.
    c.refreshComboBox();
    EXPECT_EQ(w.aspectCombobox->numberOfItems(), 4);
}

// The values come from two objects: the adjustments, aspect and line from the clip, the
// transition's instance and length from the selected record.
TEST_F(ShellVideoSettingsTest, TheVideoPanelShowsTheClipsAdjustmentsAspectAndTransition)
{
    const struct {
        int level, brightness, hue, saturation, aspect, line;
        int transitionInstance;
        float transitionLength;
        int aspectIndex;
        const char *levelText, *hueText;
        bool transitionButtonHidden;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0, "0%", "0", false},
        {-40, 25, 40, 100, 2, 0, 3, 4.0f, 3, "-40%", "40", false},  // aspect 2 is "4:3", entry 3
        {10, -100, -5, -30, 3, 1, 0, 0, 1, "10%", "-5", true},      // overlay row: no transition button
        {0, 0, 0, 0, 1, 0, 7, 9.5f, 2, "0%", "0", false},
        {0, 0, 0, 0, 9, 0, 0, 0, 0, "0%", "0", false},               // an unknown aspect selects entry 0
    };
    MainController &c = start();
    const MainWindow &w = c.outlets();
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << "aspect " << k.aspect << " line " << k.line);
        auto clip = std::make_shared<VideoInfo>();
        clip->levelValue = k.level;
        clip->brightnessValue = k.brightness;
        clip->hueValue = k.hue;
        clip->saturationValue = k.saturation;
        // Relies on a new VideoInfo already having its cropInfo.
        clip->cropInfo->aspect = k.aspect;
        clip->timeAxisLine = k.line;
        auto record = std::make_shared<VRXtimeAxisDataInfo>();
        record->transitionInstanceID = k.transitionInstance;
        record->transitionTimeLen = k.transitionLength;
        // The record goes in before initVideoInfo because the transition controls are checked
        // straight after that call, with nothing refreshing them in between.
        c.setDataInfo(record);
        c.initVideoInfo(clip);
        EXPECT_EQ(c.videoInfo(), clip);
        EXPECT_EQ(w.levelSlider->doubleValue(), k.level);
        EXPECT_EQ(w.levelValue->text(), k.levelText);
        EXPECT_EQ(w.brightnessSlider->doubleValue(), k.brightness);
        // Only "%1" is a place marker and the last percent sign stays as text, so 25 gives "25%".
        EXPECT_EQ(w.brightnessValue->text(), QString("%1%").arg(k.brightness));
        EXPECT_EQ(w.hueSlider->doubleValue(), k.hue);
        EXPECT_EQ(w.hueValue->text(), k.hueText);
        EXPECT_EQ(w.saturationSlider->doubleValue(), k.saturation);
        EXPECT_EQ(w.saturationValue->text(), QString("%1%").arg(k.saturation));
        EXPECT_EQ(w.aspectCombobox->indexOfSelectedItem(), k.aspectIndex);
        EXPECT_EQ(w.transitionButton->isHidden(), k.transitionButtonHidden);
        const bool transitionShown = k.transitionInstance >= 1;
        EXPECT_EQ(w.transitionSlider->isHidden(), !transitionShown);
        EXPECT_EQ(w.transitionLabel->isHidden(), !transitionShown);
        EXPECT_EQ(w.transitionValue->isHidden(), !transitionShown);
        if (transitionShown) {
            // The length is cut to whole seconds, not rounded: 9.5 reads "9 S".
            EXPECT_EQ(w.transitionValue->text(), QString("%1 S").arg(int(k.transitionLength)));
        }
    }
    // Without a selected record the transition controls are hidden.
    c.setDataInfo(nullptr);
    c.initVideoInfo(std::make_shared<VideoInfo>());
    EXPECT_TRUE(w.transitionSlider->isHidden());
}

TEST_F(ShellVideoSettingsTest, AddingAnEffectTakesTheChosenTemplateAtMostFourTimesAndNeverTwice)
{
    // The fake engine is one instance shared by the tests, and the exact effect list expected for
    // item 7 at the end must not include effects left by another test.
    fakeengine::FakeEngine::Instance().Reset();
    MainController &c = start();
    const auto templateOf = [](int id) {
        auto effect = std::make_shared<EffectInfo>();
        effect->effectID = id;
        effect->title = QString("Effect %1").arg(id);
        return effect;
    };
    // Kept in a local for the whole test: the controller's reference is weak, so a temporary would
    // be gone before the click.
    const auto first = templateOf(1001);
    // Nothing without a chosen template or an open clip.
    c.addEffectButtonClick();
    // This choice outlasts the click without a clip; the first effect added below comes from it
    // without choosing again.
    c.setCurrentEffectInfo(first);
    c.addEffectButtonClick();
    auto clip = std::make_shared<VideoInfo>();
    clip->itemId = 7;  // on the engine's timeline
    c.initVideoInfo(clip);
    c.addEffectButtonClick();
    ASSERT_EQ(clip->effectData.size(), 1u);
    EXPECT_NE(clip->effectData[0], first) << "the clip holds a copy of the template";
    EXPECT_EQ(clip->effectData[0]->effectID, 1001);
    EXPECT_GT(clip->effectData[0]->instanceID, 0);
    // The instance number goes to the clip's copy, and the template stays at 0.
    EXPECT_EQ(first->instanceID, 0);
    // The same template again: the engine's refusal adds nothing.
    c.addEffectButtonClick();
    EXPECT_EQ(clip->effectData.size(), 1u);
    // Owns the templates so that each is still alive when its click comes. With 1001 already on
    // the clip, 1002 to 1004 fill it to four and 1005 is the fifth, which is turned away.
    std::vector<std::shared_ptr<EffectInfo>> templates;
    for (int id : {1002, 1003, 1004, 1005}) {
        templates.push_back(templateOf(id));
        c.setCurrentEffectInfo(templates.back());
        c.addEffectButtonClick();
    }
    ASSERT_EQ(clip->effectData.size(), 4u);
    EXPECT_EQ(clip->effectData[3]->effectID, 1004);
    // The engine must agree with the clip, in the same order and without 1005.
    EXPECT_EQ(fakeengine::FakeEngine::Instance().EffectsOf(7), (std::vector<int>{1001, 1002, 1003, 1004}));
    // A clip not on the timeline takes none.
    auto loose = std::make_shared<VideoInfo>();
    // The choice is still 1005 and this clip has no effects, so neither a missing template nor the
    // limit of four explains the refusal.
    c.initVideoInfo(loose);
    c.addEffectButtonClick();
    EXPECT_TRUE(loose->effectData.empty());
    // The template record is held weakly: once the catalogue drops it, nothing is chosen.
    templates.clear();
    // The vector held the last owner of 1005, the current choice. The local first is still alive,
    // but it is no longer the chosen one.
    EXPECT_EQ(c.currentEffectInfo(), nullptr);
}

}  // namespace
