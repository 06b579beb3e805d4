/*
 * Builds the main window's widget tree in code and gives access to it by name. load() creates the
 * window, places the widgets at fixed frames and returns a MainWindow of plain pointers to them;
 * outlet() and outletNames() read one table that pairs field names with getters. Creation order
 * matters, because later siblings lie over earlier ones and several share a frame. The property
 * boxes leave load() without a parent, so they do not appear in the window until they are added to
 * its content.
 */
#include "MainWindow.h"

#include "VRXBox.h"
#include "VRXButton.h"
#include "VRXCheckBox.h"
#include "VRXCombobox.h"
#include "VRXCustomSlider.h"
#include "LayoutHelpers.h"
#include "KAThemeFrame.h"
#include "VRXImageView.h"
#include "VRXPlainWidgets.h"
#include "VRXRadioGroup.h"
#include "VRXScrollView.h"
#include "VRXTextField.h"
#include "VRXVideoView.h"
#include "VRXWindow.h"

#include <QMenu>
#include <QMenuBar>

namespace {

// Where the menus sit in the title bar: right of the close button.
constexpr QRect kMenuBar{30, 0, 300, VRXWindow::kDefaultTitleBarHeight};
const char *const kMenuBarStyle =
    "QMenuBar { background: transparent; color: #c8cbd0; }"
    "QMenuBar::item { background: transparent; padding: 3px 8px; }"
    "QMenuBar::item:selected { background: #3b8eea; color: white; border-radius: 3px; }";

// The title is set only when one is given; buttons made without it keep the state their
// constructor left.
VRXButton *button(QWidget *parent, const QRect &frame, const QString &title = {})
{
    auto *b = layout::placed<VRXButton>(parent, frame);
    if (!title.isEmpty())
        b->setTitle(title);
    return b;
}

VRXCustomSlider *slider(QWidget *parent, const QRect &frame)
{
    return layout::placed<VRXCustomSlider>(parent, frame);
}

// The menu is passed as the action's parent because addAction() does not take ownership; the
// parent deletes the item with the menu. An empty key sequence means no shortcut.
VRXMenuItem *item(QMenu *menu, const QString &text, const QKeySequence &shortcut = {})
{
    auto *action = new VRXMenuItem(menu);
    action->setText(text);
    action->setShortcut(shortcut);
    menu->addAction(action);
    return action;
}

// A property box, not yet in a window: the set-up adds it to the content.
VRXBox *box(const QRect &frame)
{
    // Without a parent nothing deletes the box, so whoever receives it from load() must give it
    // one or delete it.
    auto *b = new VRXBox;
    b->setGeometry(frame);
    return b;
}

// A fade's on/off rows: row 0 is no fade, row 1 the fade of the slider.
const QStringList kFadeRows = {QStringLiteral("Off"), QStringLiteral("On")};

// One labelled slider row of a box: label, slider, value. The box holds its
// controls directly (its image view lies below them), so the skin reaches them.
void sliderRow(QWidget *parent, int y, const QString &text, VRXTextField *&name, VRXCustomSlider *&s,
               VRXTextField *&value)
{
    // Fills three fields of the caller through references to pointers. The columns do not overlap:
    // the label ends at x 98, the slider runs from 100 to 320 and the value starts at 326.
    name = layout::label(parent, QRect(8, y, 90, 20), text);
    s = slider(parent, QRect(100, y, 220, 20));
    value = layout::label(parent, QRect(326, y, 50, 20), QStringLiteral("0"));
}

// Each outlet by its field name.
#define OUTLET(m) {#m, [](const MainWindow &w) -> QObject * { return w.m; }}
// The fields have different pointer types, so one array cannot hold member pointers to them; each
// captureless lambda becomes a plain function pointer and converts its field to QObject *. The
// macro takes the name from the field itself, so the two cannot drift apart. A new field needs a
// line here before outlet() can find it, and the order here is the order of outletNames().
const std::pair<const char *, QObject *(*)(const MainWindow &)> kOutlets[] = {
    OUTLET(window),
    OUTLET(backGround),
    OUTLET(backView1),
    OUTLET(scrollView),
    OUTLET(scrollView1),
    OUTLET(scrollView2),
    OUTLET(templateScrollView),
    OUTLET(videoTransitionScrollView),
    OUTLET(videosButton),
    OUTLET(imagesButton),
    OUTLET(audioButton),
    OUTLET(transitionButton),
    OUTLET(textsButton),
    OUTLET(settingsButton),
    OUTLET(playProgress),
    OUTLET(videoView),
    OUTLET(playButton),
    OUTLET(stopButton),
    OUTLET(pauseButton),
    OUTLET(timeLabel),
    OUTLET(volumeButton),
    OUTLET(audioVolumeSlider),
    OUTLET(timeScrollView),
    OUTLET(timerSlider),
    OUTLET(videoTransitionButton),
    OUTLET(timeAxisButton),
    OUTLET(zoomInButton),
    OUTLET(zoomOutButton),
    OUTLET(previewButton),
    OUTLET(editModeButton),
    OUTLET(undoButton),
    OUTLET(recoverButton),
    OUTLET(deleteItemViewButton),
    OUTLET(cutButton1),
    OUTLET(saveButton),
    OUTLET(audioCheckView),
    OUTLET(audioCheckView2),
    OUTLET(settingVideoButton),
    OUTLET(settingCropButton),
    OUTLET(settingAudioButton),
    OUTLET(settingEffectButton),
    OUTLET(videoBox),
    OUTLET(textBox),
    OUTLET(transitionBox),
    OUTLET(audioBox),
    OUTLET(videoABox),
    OUTLET(effectBox),
    OUTLET(cropBox),
    OUTLET(videoBoxView),
    OUTLET(audioBoxView),
    OUTLET(videoABoxView),
    OUTLET(transitionBoxView),
    OUTLET(volumeLabel),
    OUTLET(fadeInLabel),
    OUTLET(fadeOutLabel),
    OUTLET(volumeValue),
    OUTLET(fadeInValue),
    OUTLET(fadeOutValue),
    OUTLET(volumeSlider),
    OUTLET(fadeInSlider),
    OUTLET(fadeOutSlider),
    OUTLET(fadeInRadio),
    OUTLET(fadeOutRadio),
    OUTLET(resetAudioButton),
    OUTLET(resetVideoButton),
    OUTLET(levelLabel),
    OUTLET(levelValue),
    OUTLET(brightnessLabel),
    OUTLET(hueLabel),
    OUTLET(saturationLabel),
    OUTLET(brightnessValue),
    OUTLET(hueValue),
    OUTLET(saturationValue),
    OUTLET(levelSlider),
    OUTLET(brightnessSlider),
    OUTLET(hueSlider),
    OUTLET(saturationSlider),
    OUTLET(effectLabel),
    OUTLET(addEffectButton),
    OUTLET(removeAllEffectButton),
    OUTLET(transitionScrollView),
    OUTLET(transitionSlider),
    OUTLET(transitionValue),
    OUTLET(transitionLabel),
    OUTLET(contextTextScrollView),
    OUTLET(contextTextField),
    OUTLET(textColorWell),
    OUTLET(textColorWell2),
    OUTLET(textFontButton),
    OUTLET(textLeftButton),
    OUTLET(textCenterButton),
    OUTLET(textRightButton),
    OUTLET(textLeftButton1),
    OUTLET(textCenterButton1),
    OUTLET(textRightButton1),
    OUTLET(textLeftButton2),
    OUTLET(textCenterButton2),
    OUTLET(textRightButton2),
    OUTLET(textLeftButton3),
    OUTLET(textCenterButton3),
    OUTLET(textRightButton3),
    OUTLET(textUnderlineButton),
    OUTLET(textScrollView2),
    OUTLET(cropResetButton),
    OUTLET(clockwiseButton),
    OUTLET(counterclockwiseButton),
    OUTLET(cropHorizontalButton),
    OUTLET(cropVerticalButton),
    OUTLET(aspectCombobox),
    OUTLET(cropBackGround),
    OUTLET(cropVideoView),
    OUTLET(aspectLabel),
    OUTLET(progressPanel),
    OUTLET(progressBar),
    OUTLET(listMenu),
    OUTLET(menuBar),
    OUTLET(productMenu),
    OUTLET(fileMenu),
    OUTLET(helpMenu),
    OUTLET(editMenu),
    OUTLET(undoMenuItem),
    OUTLET(redoMenuItem),
    OUTLET(aboutMenuItem),
    OUTLET(preferencesMenuItem),
    OUTLET(updateMenuItem),
    OUTLET(backMenuItem),
    OUTLET(hideMenuItem),
    OUTLET(quitMenuItem),
    OUTLET(closeMenuItem),
    OUTLET(openProjectMenuItem),
    OUTLET(saveProjectMenuItem),
    OUTLET(saveAsProjectMenuItem),
    OUTLET(helpMenuItem),
    OUTLET(supportMenuItem),
};
#undef OUTLET

}  // namespace

// The result is a set of pointers, so copying it copies no widgets. Child widgets belong to their
// Qt parents; the two windows and the seven boxes are made without one and are left to the caller.
MainWindow MainWindow::load()
{
    MainWindow w;
    w.window = new VRXWindow;
    // The content is moved down by the title bar's height, leaving that strip free for the menu
    // bar placed at the end.
    w.window->setContentGeometry(kContent.translated(0, VRXWindow::kDefaultTitleBarHeight));
    QWidget *content = w.window->contentView();

    // Made first, so that it lies beneath everything placed in the content later.
    w.backGround = layout::placed<VRXImageView>(content, kContent);
    // List tabs over the list area.
    const int tabY = 8, tabW = 62;
    int x = kListArea.left();
    // The addresses of the fields are listed, so that the loop can store each new button in its
    // own field. A tab is 62 wide with a gap of 4, so they start 66 apart: the sixth begins 330
    // right of the first.
    for (auto [slot, title] : {std::pair{&w.videosButton, "Videos"}, std::pair{&w.imagesButton, "Pictures"},
                               std::pair{&w.audioButton, "Audio"}, std::pair{&w.transitionButton, "Transitions"},
                               std::pair{&w.textsButton, "Captions"}, std::pair{&w.settingsButton, "General"}}) {
        *slot = button(content, QRect(x, tabY, tabW, 26), QString::fromLatin1(title));
        x += tabW + 4;
    }
    // The two lists have the same frame, so showing and hiding decides which one is seen; with
    // both visible, the one made second is on top.
    w.scrollView = layout::placed<VRXScrollView>(content, kListArea);
    w.templateScrollView = layout::placed<VRXScrollView>(content, kListArea);
    // Four buttons 90 wide and 96 apart, which leaves a gap of 6 between them.
    w.settingVideoButton = button(content, QRect(8, 366, 90, 24), QStringLiteral("Video"));
    w.settingAudioButton = button(content, QRect(104, 366, 90, 24), QStringLiteral("Audio"));
    w.settingCropButton = button(content, QRect(200, 366, 90, 24), QStringLiteral("Crop"));
    w.settingEffectButton = button(content, QRect(296, 366, 90, 24), QStringLiteral("Effects"));

    // Preview and transport.
    w.videoView = layout::placed<VRXVideoView>(content, kPreview);
    w.playProgress = slider(content, QRect(420, 346, 596, 16));
    // Play and pause share one frame. Pause is made second and covers play while both are visible,
    // so one of them has to be hidden.
    w.playButton = button(content, QRect(420, 362, 32, 28));
    w.pauseButton = button(content, QRect(420, 362, 32, 28));
    w.stopButton = button(content, QRect(456, 362, 32, 28));
    w.timeLabel = layout::label(content, QRect(496, 366, 150, 20), QString());
    w.volumeButton = button(content, QRect(880, 362, 28, 28));
    // The preview's volume; the open clip's own volume is the sound panel's.
    w.volumeSlider = slider(content, QRect(912, 366, 100, 20));

    // Timeline tools and area.
    w.timeAxisButton = button(content, QRect(8, 394, 28, 24));
    w.videoTransitionButton = button(content, QRect(40, 394, 28, 24));
    w.previewButton = button(content, QRect(76, 394, 28, 24));
    w.editModeButton = button(content, QRect(108, 394, 28, 24));
    w.undoButton = button(content, QRect(144, 394, 28, 24));
    w.recoverButton = button(content, QRect(176, 394, 28, 24));
    w.deleteItemViewButton = button(content, QRect(208, 394, 28, 24));
    w.cutButton1 = button(content, QRect(240, 394, 28, 24));
    w.saveButton = button(content, QRect(272, 394, 28, 24));
    w.audioCheckView = layout::placed<VRXCheckBox>(content, QRect(308, 394, 24, 24));
    w.audioCheckView2 = layout::placed<VRXCheckBox>(content, QRect(336, 394, 24, 24));
    // Zoom out, slider and zoom in form one strip with gaps of 4: 820 + 28 = 848, then 852 + 128 =
    // 980, then 984.
    w.zoomOutButton = button(content, QRect(820, 394, 28, 24));
    w.timerSlider = slider(content, QRect(852, 398, 128, 16));
    w.zoomInButton = button(content, QRect(984, 394, 28, 24));
    // Both timeline views take the same frame, with the transition view on top while both are
    // visible.
    w.timeScrollView = layout::placed<VRXScrollView>(content, kTimeline);
    w.videoTransitionScrollView = layout::placed<VRXScrollView>(content, kTimeline);

    // The seven property boxes, each over the list area when shown.
    w.videoBox = box(kBoxArea);
    // Positions inside a box count from the box's own corner, so a view that fills it starts at
    // (0, 0) and takes only the area's size.
    w.videoBoxView = layout::placed<VRXView>(w.videoBox, QRect(QPoint(0, 0), kBoxArea.size()));
    w.videoABox = box(kBoxArea);
    w.videoABoxView = layout::placed<VRXView>(w.videoABox, QRect(QPoint(0, 0), kBoxArea.size()));
    // Rows are 32 apart. The last, at 112, ends at 132, clear of the reset button at 150. They
    // come after videoABoxView so that they lie above it and receive the mouse.
    sliderRow(w.videoABox, 16, QStringLiteral("Brightness"), w.brightnessLabel, w.brightnessSlider,
              w.brightnessValue);
    sliderRow(w.videoABox, 48, QStringLiteral("Hue"), w.hueLabel, w.hueSlider, w.hueValue);
    sliderRow(w.videoABox, 80, QStringLiteral("Saturation"), w.saturationLabel, w.saturationSlider,
              w.saturationValue);
    sliderRow(w.videoABox, 112, QStringLiteral("Level"), w.levelLabel, w.levelSlider, w.levelValue);
    w.resetVideoButton = button(w.videoABox, QRect(8, 150, 90, 24), QStringLiteral("Reset"));

    w.audioBox = box(kBoxArea);
    w.audioBoxView = layout::placed<VRXView>(w.audioBox, QRect(QPoint(0, 0), kBoxArea.size()));
    // This row's slider is audioVolumeSlider, although its label and value are volumeLabel and
    // volumeValue; volumeSlider is the one beside the preview.
    sliderRow(w.audioBox, 16, QStringLiteral("Volume"), w.volumeLabel, w.audioVolumeSlider, w.volumeValue);
    sliderRow(w.audioBox, 48, QStringLiteral("Fade in"), w.fadeInLabel, w.fadeInSlider, w.fadeInValue);
    sliderRow(w.audioBox, 80, QStringLiteral("Fade out"), w.fadeOutLabel, w.fadeOutSlider, w.fadeOutValue);
    // The audio box is the parent, so it owns the group and the frame below counts from the box's
    // corner. The two groups stand side by side, from x 106 to 206 and from 226 to 326, right of
    // the reset button, which ends at 98.
    w.fadeInRadio = new VRXRadioGroup(kFadeRows, w.audioBox);
    w.fadeInRadio->setGeometry(106, 126, 100, 44);
    w.fadeOutRadio = new VRXRadioGroup(kFadeRows, w.audioBox);
    w.fadeOutRadio->setGeometry(226, 126, 100, 44);
    w.resetAudioButton = button(w.audioBox, QRect(8, 150, 90, 24), QStringLiteral("Reset"));

    w.effectBox = box(kBoxArea);
    w.effectLabel = layout::label(w.effectBox, QRect(8, 8, 200, 20), QStringLiteral("Effects"));
    // The effect panel's two lists: the templates, and the open clip's effects.
    w.scrollView1 = layout::placed<VRXScrollView>(w.effectBox, QRect(8, 32, 376, 140));
    w.scrollView2 = layout::placed<VRXScrollView>(w.effectBox, QRect(8, 178, 376, 94));
    w.addEffectButton = button(w.effectBox, QRect(8, 288, 90, 24), QStringLiteral("Add"));
    w.removeAllEffectButton = button(w.effectBox, QRect(104, 288, 90, 24), QStringLiteral("Remove All"));

    w.transitionBox = box(kBoxArea);
    w.transitionBoxView = layout::placed<VRXView>(w.transitionBox, QRect(QPoint(0, 0), kBoxArea.size()));
    // The list takes y 8 to 248, which leaves the row at 260 for the length.
    w.transitionScrollView = layout::placed<VRXScrollView>(w.transitionBox, QRect(8, 8, 384, 240));
    w.transitionLabel = layout::label(w.transitionBox, QRect(8, 260, 90, 20), QStringLiteral("Duration"));
    w.transitionSlider = slider(w.transitionBox, QRect(100, 260, 220, 20));
    // Only a starting text; MainController::showTransitionLength() replaces it with the slider's
    // value and unit, such as "3 S".
    w.transitionValue = layout::label(w.transitionBox, QRect(326, 260, 50, 20), QStringLiteral("5"));

    w.textBox = box(kBoxArea);
    w.contextTextScrollView = layout::placed<VRXScrollView>(w.textBox, QRect(8, 8, 384, 90));
    // A child of the scroll view, at its origin and of the same size, so at first the text covers
    // the view exactly.
    w.contextTextField = new VRXTextView(w.contextTextScrollView);
    w.contextTextField->setGeometry(QRect(0, 0, 384, 90));
    // The colour well proper lies under its skinned face, where the skin
    // puts the face (the box's origin is the list area's).
    w.textColorWell2 = button(w.textBox, QRect(8, 100, 28, 26));
    w.textColorWell = button(w.textBox, QRect(8, 106, 28, 24));
    w.textFontButton = button(w.textBox, QRect(72, 106, 90, 24), QStringLiteral("Font"));
    w.textUnderlineButton = button(w.textBox, QRect(166, 106, 28, 24));
    // These three stand left of the position grid below: the last ends at x 100 and the grid
    // starts at 120.
    w.textLeftButton = button(w.textBox, QRect(8, 138, 28, 24));
    w.textCenterButton = button(w.textBox, QRect(40, 138, 28, 24));
    w.textRightButton = button(w.textBox, QRect(72, 138, 28, 24));
    // A grid of pointers to the fields, indexed by row and column, so that the loop can fill nine
    // separate fields. The number at the end of a name is the row plus one.
    VRXButton **positions[3][3] = {{&w.textLeftButton1, &w.textCenterButton1, &w.textRightButton1},
                                   {&w.textLeftButton2, &w.textCenterButton2, &w.textRightButton2},
                                   {&w.textLeftButton3, &w.textCenterButton3, &w.textRightButton3}};
    // Cells are 28 wide and high, 30 apart. Row 2, column 1 gives x = 120 + 30 = 150 and y = 138 +
    // 60 = 198, which is textCenterButton3. The last row ends at 226, above the list at 236.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            *positions[row][col] = button(w.textBox, QRect(120 + col * 30, 138 + row * 30, 28, 28));
    w.textScrollView2 = layout::placed<VRXScrollView>(w.textBox, QRect(8, 236, 384, 76));

    w.cropBox = box(kBoxArea);
    // Background and video view share a frame of 384 by 216, which is 16:9. The background is made
    // first so that the video view lies over it; a change to one frame has to be made to the
    // other.
    w.cropBackGround = layout::placed<VRXImageView>(w.cropBox, QRect(8, 8, 384, 216));
    w.cropVideoView = layout::placed<VRXView>(w.cropBox, QRect(8, 8, 384, 216));
    w.aspectLabel = layout::label(w.cropBox, QRect(8, 232, 90, 20), QStringLiteral("Aspect"));
    w.aspectCombobox = layout::placed<VRXCombobox>(w.cropBox, QRect(100, 232, 120, 22));
    // Five buttons 32 apart, in the same rhythm as the timeline tools.
    w.cropResetButton = button(w.cropBox, QRect(8, 264, 28, 24));
    w.clockwiseButton = button(w.cropBox, QRect(40, 264, 28, 24));
    w.counterclockwiseButton = button(w.cropBox, QRect(72, 264, 28, 24));
    w.cropHorizontalButton = button(w.cropBox, QRect(104, 264, 28, 24));
    w.cropVerticalButton = button(w.cropBox, QRect(136, 264, 28, 24));

    // The cover shown while the window waits (over everything once set up).
    w.backView1 = layout::placed<VRXView>(content, kContent);

    // A top-level window of its own: it has no parent, so deleting the main window does not delete
    // it.
    w.progressPanel = new VRXWindow;
    w.progressPanel->setContentGeometry(QRect(0, VRXWindow::kDefaultTitleBarHeight, 360, 60));
    w.progressBar = new VRXProgressBar(w.progressPanel->contentView());
    // Centred in the 360 by 60 content: 16 + 328 leaves 16 on the right, and 20 + 20 leaves 20
    // below.
    w.progressBar->setGeometry(16, 20, 328, 20);
    w.listMenu = new QMenu(w.window);
    // No field keeps these three actions. They are reached through the menu, so code that picks
    // them by position depends on this order.
    w.listMenu->addAction(QStringLiteral("Add to Timeline"));
    w.listMenu->addAction(QStringLiteral("Remove"));
    w.listMenu->addAction(QStringLiteral("Remove All"));

    // The parent is the window's frame and not its content, because the content begins below the
    // title bar where the menus sit.
    w.menuBar = new QMenuBar(w.window->themeFrame());
    // On macOS Qt would otherwise move the menus to the system's menu bar at the top of the
    // screen, and the frame and style set below would have no visible effect.
    w.menuBar->setNativeMenuBar(false);
    w.menuBar->setStyleSheet(QString::fromLatin1(kMenuBarStyle));
    w.menuBar->setGeometry(kMenuBar);
    w.productMenu = w.menuBar->addMenu(QStringLiteral("CutDesk"));
    w.aboutMenuItem = item(w.productMenu, QStringLiteral("About"));
    w.updateMenuItem = item(w.productMenu, QStringLiteral("Check for Updates..."));
    w.productMenu->addSeparator();
    // A standard key takes the platform's own binding and may be empty where there is none. The
    // items built with Qt::CTRL have a fixed key, which on macOS is Command.
    w.preferencesMenuItem = item(w.productMenu, QStringLiteral("Preferences..."), QKeySequence::Preferences);
    w.productMenu->addSeparator();
    w.backMenuItem = item(w.productMenu, QStringLiteral("Back to CutDesk Suite"));
    w.hideMenuItem = item(w.productMenu, QStringLiteral("Hide"), QKeySequence(Qt::CTRL | Qt::Key_H));
    w.quitMenuItem = item(w.productMenu, QStringLiteral("Quit"), QKeySequence::Quit);
    w.fileMenu = w.menuBar->addMenu(QStringLiteral("File"));
    // Items of this menu appear in the order they are created, so moving a line moves the entry.
    w.openProjectMenuItem = item(w.fileMenu, QStringLiteral("Open Project\u2026"), QKeySequence(Qt::CTRL | Qt::Key_O));
    w.saveProjectMenuItem = item(w.fileMenu, QStringLiteral("Save Project"), QKeySequence(Qt::CTRL | Qt::Key_S));
    w.saveAsProjectMenuItem =
        item(w.fileMenu, QStringLiteral("Save Project As\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    w.fileMenu->addSeparator();
    w.closeMenuItem = item(w.fileMenu, QStringLiteral("Close"), QKeySequence::Close);
    w.editMenu = w.menuBar->addMenu(QStringLiteral("Edit"));
    // Undo and redo differ only by Shift, so both sequences have to be changed together.
    w.undoMenuItem = item(w.editMenu, QStringLiteral("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    w.redoMenuItem = item(w.editMenu, QStringLiteral("Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    w.helpMenu = w.menuBar->addMenu(QStringLiteral("Help"));
    w.helpMenuItem = item(w.helpMenu, QStringLiteral("CutDesk Help"), QKeySequence::HelpContents);
    w.supportMenuItem = item(w.helpMenu, QStringLiteral("Support"));
    return w;
}

// A linear search by exact, case-sensitive name. The getter reads the field at the time of the
// call; an unknown name gives null, so callers must check the result.
QObject *MainWindow::outlet(const QString &name) const
{
    for (const auto &[field, get] : kOutlets)
        if (name == QLatin1String(field))
            return get(*this);
    return nullptr;
}

// Static, since the names come from the table alone: it works before any window has been loaded
// and returns them in table order.
QStringList MainWindow::outletNames()
{
    QStringList names;
    for (const auto &entry : kOutlets)
        names << QString::fromLatin1(entry.first);
    return names;
}
