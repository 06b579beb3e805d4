// The sound panel showing the selected item's stored settings: volume,
// both fades with their radio rows, and the fade sliders enabled only when a
// fade is chosen.
#include "ShellFixture.h"

#include "MediaValueObjects.h"
#include "VRXCustomSlider.h"
#include "VRXRadioGroup.h"
#include "VRXTextField.h"

namespace {

using ShellClipSettingsTest = ShellFixture;

TEST_F(ShellClipSettingsTest, TheSoundPanelShowsTheItemsVolumeAndFades)
{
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
        EXPECT_EQ(c.audioInfo(), audio);
        EXPECT_EQ(w.audioVolumeSlider->doubleValue(), k.volume);
        EXPECT_EQ(w.volumeValue->text(), k.volumeText);
        EXPECT_EQ(w.fadeInSlider->doubleValue(), k.fadeIn);
        EXPECT_EQ(w.fadeInValue->text(), k.fadeInText);
        // The stored row is selected when the group has it, else none is.
        const auto shown = [](const VRXRadioGroup *group, int row) {
            return row < group->numberOfCells() ? row : -1;
        };
        EXPECT_EQ(w.fadeInRadio->selectedIndex(), shown(w.fadeInRadio, k.fadeInChoice));
        EXPECT_EQ(w.fadeInSlider->isEnabled(), k.fadeInChoice != 0);
        EXPECT_EQ(w.fadeOutSlider->doubleValue(), k.fadeOut);
        EXPECT_EQ(w.fadeOutValue->text(), k.fadeOutText);
        EXPECT_EQ(w.fadeOutRadio->selectedIndex(), shown(w.fadeOutRadio, k.fadeOutChoice));
        EXPECT_EQ(w.fadeOutSlider->isEnabled(), k.fadeOutChoice != 0);
    }
    c.initAudioInfo(nullptr);
    EXPECT_EQ(c.audioInfo(), nullptr);
}

}  // namespace
