// MainController: the clip property panels' controls and their handlers —
// the nine sliders (set-up with the sliders: press and drag, or drag and
// release), the buttons, radio rows, aspect list, caption field and the
// colour well textColorWell2 (a button opening a colour dialog).
#include "MainController.h"

#include "NotificationCenter.h"
#include "VRXButton.h"
#include "VRXCombobox.h"
#include "VRXCustomSlider.h"
#include "VRXPlainWidgets.h"
#include "VRXRadioGroup.h"

#include <QColorDialog>
#include <QEvent>
#include <QPainter>
#include <QPixmap>

namespace {

// Tells of a widget's gaining the keyboard focus.
class FocusWatcher : public QObject {
public:
    // The parent owns the watcher. The callback is run without a test, so it must not be empty.
    FocusWatcher(QObject *parent, std::function<void()> onFocus) : QObject(parent), onFocus_(std::move(onFocus)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            onFocus_();
        // The event is passed on after the callback, so the watched widget still receives its
        // focus.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onFocus_;
};

}  // namespace

// Connects the panel controls to their handlers. Call it once, after the controls exist: a second
// call would double the signal connections and add another focus watcher, making handlers run
// twice. Sliders, radio groups and text buttons are used without a null test.
void MainController::connectPanelActions()
{
    using Handler = void (MainController::*)();
    // A press and every step (drag, keys, assistive technology) alike.
    const std::pair<VRXCustomSlider *, Handler> pressAndDrag[] = {
        {w_.audioVolumeSlider, &MainController::refleshAudioVolume},
        {w_.fadeInSlider, &MainController::refleshFadeIn},
        {w_.fadeOutSlider, &MainController::refleshFadeOut},
        {w_.brightnessSlider, &MainController::refleshBrightness},
        {w_.hueSlider, &MainController::refleshHue},
        {w_.saturationSlider, &MainController::refleshSaturation},
        {w_.levelSlider, &MainController::refleshLevel},
    };
    for (const auto &[slider, handler] : pressAndDrag) {
        slider->setTarget(this);
        // The init-capture copies the handler, because a structured binding can't portably be
        // captured by its bare name in C++17.
        const auto call = [this, handler = handler](VRXCustomSlider *) { (this->*handler)(); };
        slider->setMouseDownAction(call);
        slider->setAction(call);
    }
    // The preview volume keeps its own connection (the playback's).
    w_.volumeSlider->setTarget(this);
    // The transition length follows the drag and is applied on release;
    // keys and assistive technology apply each step.
    w_.transitionSlider->setTarget(this);
    w_.transitionSlider->setContinuous(false);
    w_.transitionSlider->setMouseDraggedAction([this](VRXCustomSlider *) { refleshTransitionSlider(); });
    w_.transitionSlider->setAction([this](VRXCustomSlider *) { finishRefreshTransitionSlider(); });

    const std::pair<VRXButton *, Handler> buttons[] = {
        {w_.resetVideoButton, &MainController::resetVideoButtonClick},
        {w_.resetAudioButton, &MainController::resetAudioButtonClick},
        {w_.cropHorizontalButton, &MainController::cropHorizontalButtonClick},
        {w_.cropVerticalButton, &MainController::cropVerticalButtonClick},
        {w_.clockwiseButton, &MainController::clockwiseButtonClick},
        {w_.counterclockwiseButton, &MainController::counterclockwiseButtonClick},
        {w_.cropResetButton, &MainController::cropResetButtonClick},
        {w_.removeAllEffectButton, &MainController::removeAllEffectButtonClick},
        {w_.settingVideoButton, &MainController::settingVideoButtonClick},
        {w_.settingAudioButton, &MainController::settingAudioButtonClick},
        {w_.textFontButton, &MainController::textFontButtonClick},
        {w_.textUnderlineButton, &MainController::textUnderlineButtonClick},
    };
    // Buttons that are null are skipped here, unlike the sliders above.
    for (const auto &[button, handler] : buttons)
        if (button)
            connect(button, &QAbstractButton::clicked, this, handler);

    using Placing = void (MainController::*)(QObject *);
    // Four buttons share one handler per column, and the handler receives the pressed button to
    // tell which of the four it was.
    const std::pair<QList<VRXButton *>, Placing> columns[] = {
        {{w_.textLeftButton, w_.textLeftButton1, w_.textLeftButton2, w_.textLeftButton3},
         &MainController::textLeftButtonClick},
        {{w_.textCenterButton, w_.textCenterButton1, w_.textCenterButton2, w_.textCenterButton3},
         &MainController::textCenterButtonClick},
        {{w_.textRightButton, w_.textRightButton1, w_.textRightButton2, w_.textRightButton3},
         &MainController::textRightButtonClick},
    };
    for (const auto &[column, handler] : columns)
        for (VRXButton *button : column)
            connect(button, &QAbstractButton::clicked, this, [this, button, handler = handler] { (this->*handler)(button); });

    connect(w_.fadeInRadio, &VRXRadioGroup::action, this, &MainController::fadeInRadioClick);
    connect(w_.fadeOutRadio, &VRXRadioGroup::action, this, &MainController::fadeOutRadioClick);
    // Qt emits this for changes made by code as well as by the user, so filling or resetting the
    // box runs the handler too unless its signals are blocked. The same holds for textChanged
    // below.
    connect(w_.aspectCombobox, &QComboBox::currentIndexChanged, this,
            [this] { virtualComboBoxSelectionDidChange(w_.aspectCombobox); });
    connect(w_.contextTextField, &QTextEdit::textChanged, this, &MainController::textDidChange);
    // An event filter is used because QTextEdit has no signal for gaining focus. The watcher
    // belongs to the controller, not to the field.
    w_.contextTextField->installEventFilter(new FocusWatcher(this, [this] { textDidBeginEditing(); }));
    connect(w_.textColorWell2, &QAbstractButton::clicked, this, &MainController::openColourWell);
    w_.textColorWell2->setToolTip(QStringLiteral("Text Color"));
}

// Paints the button's icon in the given colour and stores the colour itself in the "wellColor"
// property, from which openColourWell reads it back.
void MainController::showWellColour(const QColor &color)
{
    // The swatch is 8 pixels smaller than the button each way, so 40 by 24 gives 32 by 16. A
    // button without a size yet gets 16 by 16.
    QPixmap swatch(w_.textColorWell2->size().isEmpty() ? QSize(16, 16) : w_.textColorWell2->size() - QSize(8, 8));
    swatch.fill(color);
    w_.textColorWell2->setIcon(QIcon(swatch));
    w_.textColorWell2->setIconSize(swatch.size());
    w_.textColorWell2->setProperty("wellColor", color);
}

void MainController::openColourWell()
{
    // One dialog per window, not blocking: each chosen colour is applied.
    auto *dialog = w_.window->findChild<QColorDialog *>(QStringLiteral("TextColorPanel"));
    // The dialog is created on first use and found again by its object name, so the name set here
    // must match the one searched for. The window owns it, and the signal is connected just once,
    // at creation.
    if (!dialog) {
        dialog = new QColorDialog(w_.window);
        dialog->setObjectName(QStringLiteral("TextColorPanel"));
        dialog->setAccessibleName(QStringLiteral("Colors"));
        dialog->setAccessibleDescription(QStringLiteral("TextColorPanel"));
        dialog->setOption(QColorDialog::DontUseNativeDialog);
        // Qt emits colorSelected when the dialog is accepted, so trying out colours or cancelling
        // applies nothing.
        connect(dialog, &QColorDialog::colorSelected, this, &MainController::textColorWellClick);
    }
    const QVariant current = w_.textColorWell2->property("wellColor");
    // Until showWellColour has run, the property is invalid and the dialog keeps the colour it
    // has.
    if (current.isValid())
        dialog->setCurrentColor(current.value<QColor>());
    // Returns at once; the chosen colour arrives later through textColorWellClick.
    dialog->open();
}
