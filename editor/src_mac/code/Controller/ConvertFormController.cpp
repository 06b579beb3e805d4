/*
 * Drives the export window through one export: showing it starts a single-shot timer, whose
 * timeout creates a ConvertAction and passes it the save settings and the controls to update. The
 * action's end comes back through convertEnd, is queued to convertEnd2, is announced there and
 * finishes by closing the window. The flag isConverter_ decides what a cancel click or a close
 * event means: a question while an export runs, a plain close otherwise. A plain close goes
 * through eventFilter to windowShouldClose, which gives the main window its input back.
 */
#include "ConvertFormController.h"

#include "AlertPanel.h"
#include "ConvertMedia.h"
#include "LoadSkinAction.h"
#include "NotificationCenter.h"
#include "SaveInfo.h"
#include "UIAction.h"
#include "UIRegistries.h"
#include "VRXCustomProgress.h"
#include "VRXImageView.h"
#include "VRXTextButton.h"
#include "VRXTextField.h"
#include "VRXWindow.h"
#include "cutengine/CutEngineMessages.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <thread>

namespace {

// The skin-change notification; its object is the form to re-skin.
const QString kSkinChanged = QStringLiteral("VRXKSTRLUNAROMARQUELLCHANGESHIN");

// The window's layout before the skin places it (content coordinates).
constexpr QSize kConvertContentSize(446, 354);
constexpr QRect kBackGroundRect(0, 0, 446, 354);
// The margins are 20 on both sides: 20 + 406 + 20 = 446, the content width. The cancel button ends
// on the same right edge, 346 + 80 = 426.
constexpr QRect kVideoViewRect(20, 20, 406, 258);
constexpr QRect kProgressRect(20, 294, 406, 6);
constexpr QRect kTextRateRect(20, 312, 160, 18);
constexpr QRect kCancelButtonRect(346, 308, 80, 26);

// The progress shown while the window waits for its export.
constexpr int kWaitingValue = 50;
constexpr int kWaitingMaximum = 100;

// Given to the window system after a modal window closes.
constexpr std::chrono::microseconds kCloseSettle{500};

// Joins the form's name and the control's with a dot: "progress" becomes "converter.progress".
QString name(const char *component)
{
    return ConvertFormController::kFormName + QLatin1Char('.') + QLatin1String(component);
}

}  // namespace

ConvertFormController::ConvertFormController() = default;

ConvertFormController::~ConvertFormController()
{
    notifications::NotificationCenter::defaultCenter().removeObserver(this);
    // A window still visible has not been through windowShouldClose, so the static flag that
    // blocks the main window would outlive this object set.
    if (window_ && window_->isVisible())
        UIAction::unSendMainFormEvent = false;
    // The action goes before the window, because it was handed the window's controls and this
    // object as its delegate.
    convertAction_.reset();
    if (window_)
        window_->removeEventFilter(this);
    // Deletes the child controls too. If the window is already gone the QPointer is null and the
    // delete does nothing.
    delete window_.data();
}

VRXWindow *ConvertFormController::window() const { return window_.data(); }
VRXImageView *ConvertFormController::backGround() const { return backGround_.data(); }
VRXImageView *ConvertFormController::videoView() const { return videoView_.data(); }
VRXTextButton *ConvertFormController::cancelButton() const { return cancelButton_.data(); }
VRXCustomProgress *ConvertFormController::progress() const { return progress_.data(); }
VRXTextField *ConvertFormController::textRate() const { return textRate_.data(); }

void ConvertFormController::awakeFromNib()
{
    auto *window = new VRXWindow;
    window_ = window;
    window->setName(kFormName);
    window->setWindowTitle(tr("Export"));
    window->setWindowModality(Qt::ApplicationModal);
    window->installEventFilter(this);
    QWidget *content = window->contentView();

    // The background first, so that the other controls lie above it.
    backGround_ = new VRXImageView(content);
    backGround_->setName(name("backGround"));
    backGround_->setGeometry(kBackGroundRect);
    videoView_ = new VRXImageView(content);
    videoView_->setName(name("videoView"));
    videoView_->setGeometry(kVideoViewRect);
    progress_ = new VRXCustomProgress(content);
    progress_->setName(name("progress"));
    progress_->setGeometry(kProgressRect);
    progress_->setTextVisible(false);
    textRate_ = new VRXTextField(content);
    textRate_->setName(name("textRate"));
    textRate_->setGeometry(kTextRateRect);
    textRate_->setReadOnly(true);
    textRate_->setFocusPolicy(Qt::NoFocus);
    cancelButton_ = new VRXTextButton(tr("Cancel"), content);
    cancelButton_->setName(name("cancelButton"));
    cancelButton_->setGeometry(kCancelButtonRect);
    connect(cancelButton_, &QAbstractButton::clicked, this, [this] { cancelButtonClick(); });

    // Centred on the screen.
    QRect area(QPoint(0, 0), kConvertContentSize);
    // On a 1440 x 900 screen at the origin the centre is (719, 449), which puts the content's top
    // left at (497, 273). Without a screen the area stays at (0, 0).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        area.moveCenter(screen->geometry().center());
    window->setContentGeometry(area);

    // The video view and the percentage are named but not registered.
    UIComponentDB &registry = UIComponentDB::getInstance();
    registry.registerComponent(kFormName, window);
    registry.registerComponent(kFormName, backGround_);
    registry.registerComponent(kFormName, cancelButton_);
    registry.registerComponent(kFormName, progress_);
    applySkin();

    notifications::NotificationCenter::defaultCenter().addObserver(
        this, kSkinChanged, [this](const notifications::Notification &) { skinDidChange(); });
    UISkinAction::announceSkinPath();
    resetProgress();
}

// The form "converter" of the current skin: the window's frame and title
// bar, and the frames and images of the controls it names.
void ConvertFormController::applySkin() { LoadSkinAction::loadFormXmlInfo(window_); }

// Needs the controls to exist, so it runs after awakeFromNib has built them. A value of 50 in a
// range of 100 shows a half-filled bar.
void ConvertFormController::resetProgress()
{
    progress_->setRange(0, kWaitingMaximum);
    progress_->setValue(kWaitingValue);
    progress_->update();
}

void ConvertFormController::showWindowModal(QObject *sender)
{
    (void)sender;
    if (!window_)
        awakeFromNib();
    if (skinIsChange_) {
        applySkin();
        skinIsChange_ = false;
    }
    window_->show();
    window_->raise();
    resetProgress();
    // Until converter() has started an export, a cancel click or a close simply closes the window.
    isConverter_ = false;
    UIAction::unSendMainFormEvent = true;
    // The timer is made and connected once, then reused, so one timeout leads to one call of
    // converter(). Starting it while it is pending restarts the delay.
    if (startTimer_ == nullptr) {
        startTimer_ = new QTimer(this);
        startTimer_->setSingleShot(true);
        startTimer_->setInterval(kStartDelayMs);
        connect(startTimer_, &QTimer::timeout, this, [this] { converter(); });
    }
    startTimer_->start();
}

void ConvertFormController::converter()
{
    // A direct call may come while the delayed start is pending; without the stop the timer would
    // start a second export.
    if (startTimer_ != nullptr)
        startTimer_->stop();
    convertAction_ = std::make_unique<ConvertAction>();
    convertAction_->setDelegate(this);
    // Zero means the export has started; any other result leaves the window idle, so the cancel
    // button closes it.
    const int result = convertAction_->convert(saveInfo_, videoView_, progress_, textRate_);
    isConverter_ = result == 0;
    if (!isConverter_) {
        AlertPanel::run({QStringLiteral("error"),
                         tr("The export could not start. %1").arg(convertAction_->failureReason()),
                         {QStringLiteral("OK")},
                         AlertPanel::Style::Critical});
    }
}

void ConvertFormController::cancelButtonClick()
{
    if (!isConverter_) {
        if (window_)
            window_->close();
        return;
    }
    // A click or close event arriving while the question is up must not open a second one.
    if (cancelQuestion_.isOpen())
        return;
    // The answer is the button's index, 0 for "Yes". Passing cancelQuestion_ lets convertEnd2 take
    // the question back while this call is still waiting.
    const int answer = AlertPanel::run({UIAction::kProductName,
                                        QStringLiteral("Cancel the task?"),
                                        {QStringLiteral("Yes"), QStringLiteral("No")},
                                        AlertPanel::Style::Warning},
                                       &cancelQuestion_);
    // The export ended while the question was open: it was taken back, and
    // the end is told now.
    if (endDuringQuestion_) {
        // The outcome is copied and the member emptied before the end is announced, so that a
        // later cancel question does not find an old end.
        const int outcome = *endDuringQuestion_;
        endDuringQuestion_.reset();
        convertEnd2(outcome);
        return;
    }
    // The export state is tested again because it may have changed while the question was open.
    if (answer != 0 || !isConverter_)
        return;
    convertAction_->stopConverter();
    textRate_->clear();
    isConverter_ = false;
}

bool ConvertFormController::windowShouldClose(VRXWindow *window)
{
    (void)window;
    ConvertFormControllerDelegate *delegate = delegate_.get();
    if (delegate != nullptr && delegate->answersConvertFormWindowClose())
        delegate->convertFormWindowClose(nullptr);
    if (textRate_)
        textRate_->clear();
    isConverter_ = false;
    // Closing within the 100 ms start delay means the pending export does not start.
    if (startTimer_ != nullptr)
        startTimer_->stop();
    UIAction::unSendMainFormEvent = false;
    std::this_thread::sleep_for(kCloseSettle);
    return true;
}

bool ConvertFormController::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: the window's own destruction sends events here, and
    // reading window_ then would cast a half-destroyed widget.
    if (event->type() == QEvent::Close && watched == window_.data()) {
        // Closing the window during an export is a cancel: the export's end
        // closes it once the engine has stopped.
        if (isConverter_) {
            // The ignored event keeps the window open, and returning true stops it from reaching
            // the window. The idle path returns false, so the window handles the event itself.
            event->ignore();
            cancelButtonClick();
            return true;
        }
        if (windowShouldClose(window_))
            event->accept();
        return false;
    }
    return QObject::eventFilter(watched, event);
}

void ConvertFormController::skinDidChange() { skinIsChange_ = true; }

void ConvertFormController::convertEnd(int outcome)
{
    // Queued, so the end is handled from the event loop and not inside the action's own call. An
    // end reported during convert() therefore cannot be overtaken by converter() setting
    // isConverter_ afterwards. Qt drops the call if this object is destroyed first.
    QMetaObject::invokeMethod(this, [this, outcome] { convertEnd2(outcome); }, Qt::QueuedConnection);
}

// Prefers the engine's reason; without one it shows the low byte of the outcome, so 0x0103 reads
// as status 3. Both texts are filled in by one arg() call, so a "%2" in the file name is left as
// it is.
QString ConvertFormController::failureText(const QString &output, int outcome)
{
    const QString reason = ConvertMedia::endReason();
    if (reason.isEmpty())
        return tr("The export to \"%1\" failed: the encoder ended with status %2.")
            .arg(output, QString::number(outcome & 0xFF));
    // The engine's reasons are one line without a full stop.
    return tr("The export to \"%1\" failed: %2.").arg(output, reason);
}

QString ConvertFormController::incompleteText(const QString &output)
{
    QString reason = ConvertMedia::endReason();
    // The fallback has no full stop either, since the sentence around it adds one.
    if (reason.isEmpty())
        reason = tr("A source ended before its clip did");
    return tr("The export to \"%1\" is shorter than the project. %2. The output was cut where the source ended.")
        .arg(output, reason);
}

void ConvertFormController::convertEnd2(int outcome)
{
    if (cancelQuestion_.isOpen()) {
        // Nothing is announced yet: cancelButtonClick finds the stored outcome when its question
        // returns and calls this method again.
        endDuringQuestion_ = outcome;
        cancelQuestion_.dismiss();
        return;
    }
    // Must be cleared before the close() at the end; otherwise eventFilter would take that close
    // for a cancel and ask the question.
    isConverter_ = false;
    const QString output = convertAction_ ? convertAction_->outputPath() : QString();
    // Failure is tested as a bit, because the outcome can carry a status beside it; the cancelled
    // and incomplete outcomes are compared as whole values. Whatever matches none of the three
    // counts as finished.
    if ((outcome & CUTENGINE_CONVERT_FAILED) != 0) {
        AlertPanel::run({QStringLiteral("error"), failureText(output, outcome), {QStringLiteral("OK")},
                         AlertPanel::Style::Critical});
    } else if (outcome == CUTENGINE_CONVERT_CANCELLED) {
        AlertPanel::run({UIAction::kProductName, kCancelledText, {QStringLiteral("OK")}});
    } else if (outcome == CUTENGINE_CONVERT_INCOMPLETE) {
        // The file is whole but shorter than the project: neither a plain
        // success nor a failure, and worth looking at.
        AlertPanel::run({UIAction::kProductName, incompleteText(output), {QStringLiteral("OK")},
                         AlertPanel::Style::Warning});
        if (saveInfo_)
            UIAction::openOutputPath(saveInfo_->outputPath);
    } else {
        AlertPanel::run({UIAction::kProductName, QStringLiteral("Task finished !"), {QStringLiteral("OK")}});
        if (saveInfo_)
            UIAction::openOutputPath(saveInfo_->outputPath);
    }
    // The controls are checked again here, as the QPointers become null if the window was
    // destroyed.
    if (progress_)
        progress_->setValue(0);
    if (textRate_)
        textRate_->clear();
    if (window_)
        window_->close();
}
