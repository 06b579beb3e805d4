// The Pro editor's main window as its skin and assistive technology know it,
// written out here as the editor's design gives it (not taken from the code):
// the 113 component names in the order the set-up gives them, each with the
// outlet that bears it; the outlets registered in the form "winMain", in
// order (three menu items at both ends); and the named outlets left out of
// the registry.
#pragma once

namespace mainwindownames {

// Holds the expected names as constant tables with no tie to the editor's own headers, so that a
// comparison does not follow a mistake made there. The outlet string links the tables: the name of
// a registered outlet is found by matching its string in kComponentNames or, for contextTextField
// alone, in kOtherRegisteredNames. Of the 113 named outlets, 77 are in the registered list, 35 are
// in the unregistered list, and window is in neither. A change to one table therefore often needs
// a change to another.
struct NamedOutlet {
    // The text the component bears, prefix included. In kComponentNames "winMain_" occurs for
    // backGround alone, "winMain." for the three menu items and "windMain_" for the other rows,
    // except the window, which is plain "winMain". The prefixes have to be kept letter by letter,
    // since a lookup that builds "windMain_" plus a short name finds nothing under another
    // spelling.
    const char *name;
    // The outlet's identifier, which cannot be derived by cutting the prefix off the name. For
    // example, "windMain_zoomIn" belongs to zoomInButton, "windMain_contextTextField" to
    // contextTextScrollView and "winMain.winMainhelpMenu" to helpMenuItem.
    const char *outlet;
};

// Row order is part of the expectation, so a new name goes where the set-up gives it and not
// simply at the end. Each name and each outlet appears once here, so a search from either side
// finds at most one row. The caption text needs care: the name ending in contextTextField goes to
// the scroll view, while the outlet called contextTextField has no row here and is listed in the
// last table. The array has no end marker; its length comes from its type.
inline constexpr NamedOutlet kComponentNames[] = {
    {"winMain", "window"}, {"winMain_backGround", "backGround"}, {"windMain_backView1", "backView1"},
    {"windMain_scrollView", "scrollView"}, {"windMain_scrollView1", "scrollView1"},
    {"windMain_scrollView2", "scrollView2"}, {"windMain_templateScrollView", "templateScrollView"},
    {"windMain_videoTransitionButton", "videoTransitionButton"},
    {"windMain_videoTransitionScrollView", "videoTransitionScrollView"}, {"windMain_playProgress", "playProgress"},
    {"windMain_videoView", "videoView"}, {"windMain_videosButton", "videosButton"},
    {"windMain_imagesButton", "imagesButton"}, {"windMain_audioButton", "audioButton"},
    {"windMain_transitionButton", "transitionButton"}, {"windMain_textsButton", "textsButton"},
    {"windMain_settingsButton", "settingsButton"}, {"windMain_playButton", "playButton"},
    {"windMain_stopButton", "stopButton"}, {"windMain_zoomIn", "zoomInButton"},
    {"windMain_zoomOut", "zoomOutButton"}, {"windMain_pauseButton", "pauseButton"},
    {"windMain_timeAxisButton", "timeAxisButton"}, {"windMain_previewButton", "previewButton"},
    {"windMain_editModeButton", "editModeButton"}, {"windMain_undoButton", "undoButton"},
    {"windMain_deleteItemViewButton", "deleteItemViewButton"}, {"windMain_audioCheckView", "audioCheckView"},
    {"windMain_audioCheckView2", "audioCheckView2"}, {"windMain_recoverButton", "recoverButton"},
    {"windMain_cutButton1", "cutButton1"}, {"windMain_timerSlider", "timerSlider"},
    {"windMain_volumeButton", "volumeButton"}, {"windMain_audioVolumeSlider", "audioVolumeSlider"},
    {"windMain_saveButton", "saveButton"}, {"windMain_timeScrollView", "timeScrollView"},
    {"windMain_textBox", "textBox"}, {"windMain_videoBoxView", "videoBoxView"}, {"windMain_videoBox", "videoBox"},
    {"windMain_transitionBox", "transitionBox"}, {"windMain_effectBox", "effectBox"},
    {"windMain_addEffectButton", "addEffectButton"}, {"windMain_removeAllEffectButton", "removeAllEffectButton"},
    {"windMain_cropBox", "cropBox"}, {"windMain_settingVideoButton", "settingVideoButton"},
    {"windMain_settingCropButton", "settingCropButton"}, {"windMain_settingAudioButton", "settingAudioButton"},
    {"windMain_settingEffectButton", "settingEffectButton"}, {"windMain_audioBox", "audioBox"},
    {"windMain_audioBoxView", "audioBoxView"}, {"windMain_volumeLabel", "volumeLabel"},
    {"windMain_fadeInLabel", "fadeInLabel"}, {"windMain_fadeOutLabel", "fadeOutLabel"},
    {"windMain_volumeValue", "volumeValue"}, {"windMain_fadeInValue", "fadeInValue"},
    {"windMain_fadeOutValue", "fadeOutValue"}, {"windMain_volumeSlider", "volumeSlider"},
    {"windMain_fadeInSlider", "fadeInSlider"}, {"windMain_fadeOutSlider", "fadeOutSlider"},
    {"windMain_fadeInRadio", "fadeInRadio"}, {"windMain_fadeOutRadio", "fadeOutRadio"},
    {"windMain_timeLabel", "timeLabel"}, {"windMain_videoABox", "videoABox"},
    {"windMain_videoABoxView", "videoABoxView"}, {"windMain_resetVideoButton", "resetVideoButton"},
    {"windMain_resetAudioButton", "resetAudioButton"}, {"windMain_levelLabel", "levelLabel"},
    {"windMain_levelValue", "levelValue"}, {"windMain_levelSlider", "levelSlider"},
    {"windMain_brightnessLabel", "brightnessLabel"}, {"windMain_hueLabel", "hueLabel"},
    {"windMain_saturationLabel", "saturationLabel"}, {"windMain_brightnessValue", "brightnessValue"},
    {"windMain_hueValue", "hueValue"}, {"windMain_saturationValue", "saturationValue"},
    {"windMain_brightnessSlider", "brightnessSlider"}, {"windMain_hueSlider", "hueSlider"},
    {"windMain_saturationSlider", "saturationSlider"}, {"windMain_effectLabel", "effectLabel"},
    {"windMain_transitionBoxView", "transitionBoxView"}, {"windMain_transitionScrollView", "transitionScrollView"},
    {"windMain_transitionSlider", "transitionSlider"}, {"windMain_transitionValue", "transitionValue"},
    {"windMain_transitionLabel", "transitionLabel"}, {"windMain_contextTextField", "contextTextScrollView"},
    {"windMain_textColorWell", "textColorWell"}, {"windMain_textFontButton", "textFontButton"},
    {"windMain_textLeftButton", "textLeftButton"}, {"windMain_textCenterButton", "textCenterButton"},
    {"windMain_textRightButton", "textRightButton"}, {"windMain_textLeftButton1", "textLeftButton1"},
    {"windMain_textCenterButton1", "textCenterButton1"}, {"windMain_textRightButton1", "textRightButton1"},
    {"windMain_textLeftButton2", "textLeftButton2"}, {"windMain_textCenterButton2", "textCenterButton2"},
    {"windMain_textRightButton2", "textRightButton2"}, {"windMain_textLeftButton3", "textLeftButton3"},
    {"windMain_textCenterButton3", "textCenterButton3"}, {"windMain_textRightButton3", "textRightButton3"},
    {"windMain_textUnderlineButton", "textUnderlineButton"}, {"windMain_textScrollView2", "textScrollView2"},
    {"windMain_cropResetButton", "cropResetButton"}, {"windMain_clockwiseButton", "clockwiseButton"},
    {"windMain_counterclockwiseButton", "counterclockwiseButton"},
    {"windMain_cropHorizontalButton", "cropHorizontalButton"},
    {"windMain_cropVerticalButton", "cropVerticalButton"}, {"windMain_aspectCombobox", "aspectCombobox"},
    {"windMain_cropBackGround", "cropBackGround"}, {"windMain_cropVideoView", "cropVideoView"},
    {"windMain_aspectLabel", "aspectLabel"}, {"winMain.supportMenuItem", "supportMenuItem"},
    {"winMain.winMainhelpMenu", "helpMenuItem"}, {"winMain.updateMenuItem", "updateMenuItem"},
};

// The order is that of registration and differs from the naming order above: after backView1 comes
// playProgress here but scrollView there. The 81 entries name 78 outlets, because the three menu
// items stand at both ends, first as support, help, update and then as update, support, help. A
// count of distinct components therefore has to expect 78, and removing the repeats would lose the
// expected sequence.
inline constexpr const char *kRegisteredOutlets[] = {
    "supportMenuItem", "helpMenuItem", "updateMenuItem", "backGround", "backView1", "playProgress", "videoView",
    "scrollView", "timeScrollView", "timerSlider", "templateScrollView", "videoTransitionButton",
    "videoTransitionScrollView", "videosButton", "imagesButton", "deleteItemViewButton", "audioButton",
    "transitionButton", "textsButton", "settingsButton", "playButton", "stopButton", "pauseButton",
    "timeAxisButton", "zoomInButton", "zoomOutButton", "undoButton", "recoverButton", "cutButton1",
    "audioCheckView", "audioCheckView2", "saveButton", "volumeButton", "textBox", "videoBox", "videoBoxView",
    "transitionBox", "effectBox", "cropBox", "settingVideoButton", "settingCropButton", "settingAudioButton",
    "settingEffectButton", "audioBox", "audioBoxView", "volumeLabel", "fadeInLabel", "fadeOutLabel", "volumeValue",
    "fadeInValue", "fadeOutValue", "volumeSlider", "fadeInSlider", "fadeOutSlider", "videoABox", "videoABoxView",
    "levelLabel", "levelValue", "levelSlider", "brightnessLabel", "hueLabel", "saturationLabel", "brightnessValue",
    "effectLabel", "hueSlider", "saturationSlider", "transitionBoxView", "transitionScrollView", "contextTextField",
    "cropBackGround", "cropVideoView", "aspectLabel", "aspectCombobox", "cropResetButton", "cropVerticalButton",
    "cropHorizontalButton", "textColorWell", "textFontButton", "updateMenuItem", "supportMenuItem", "helpMenuItem",
};

// These outlets have a name in kComponentNames but no entry in the registered list, so a lookup
// through the form is expected not to find them. Related controls are split between the lists and
// cannot be sorted by kind: brightnessLabel and brightnessValue are registered while
// brightnessSlider is here, and hueSlider and saturationSlider are registered while hueValue and
// saturationValue are here. Moving an outlet into the registry means taking it out of this list
// and giving it its place in the other.
inline constexpr const char *kUnregisteredOutlets[] = {
    "scrollView1", "scrollView2", "previewButton", "editModeButton", "audioVolumeSlider", "addEffectButton",
    "removeAllEffectButton", "fadeInRadio", "fadeOutRadio", "timeLabel", "resetVideoButton", "resetAudioButton",
    "hueValue", "saturationValue", "brightnessSlider", "transitionSlider", "transitionValue", "transitionLabel",
    "contextTextScrollView", "textLeftButton", "textCenterButton", "textRightButton", "textLeftButton1",
    "textCenterButton1", "textRightButton1", "textLeftButton2", "textCenterButton2", "textRightButton2",
    "textLeftButton3", "textCenterButton3", "textRightButton3", "textUnderlineButton", "textScrollView2",
    "clockwiseButton", "counterclockwiseButton",
};

// The name the registry keeps for a registered outlet that the list above
// does not name: the caption's text view keeps the one it bears.
inline constexpr NamedOutlet kOtherRegisteredNames[] = {{"winMain.contextTextField", "contextTextField"}};

}  // namespace mainwindownames
