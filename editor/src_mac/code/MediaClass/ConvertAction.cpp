/*
 * Ties one export to the widgets that show it. A start makes a fresh ConvertMedia, hands it the
 * settings and, once the engine has accepted them, lets a repeating timer poll the engine's
 * position into the bar and the text. The end does not come from the polling: it arrives as a
 * notification, stops the timer and goes on to the delegate. Times come from the engine in
 * microseconds and are kept here as seconds.
 */
#include "ConvertAction.h"

#include "ConvertMedia.h"
#include "EngineNotificationNames.h"
#include "NotificationCenter.h"
#include "RepeatingTimer.h"
#include "cutengine/CutEngineMessages.h"

#include <QLineEdit>
#include <QProgressBar>

#include <chrono>
#include <algorithm>
#include <thread>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Given to the engine after an export starts, before it is asked anything.
constexpr std::chrono::microseconds kStartSettle{500};
// The progress bar counts milliseconds of the export (a bar's range is whole
// numbers; seconds would leave a short export without steps).
constexpr double kBarUnitsPerSecond = 1000.0;

int barUnits(double seconds)
{
    const double units = seconds * kBarUnitsPerSecond;
    // Written as a negation so that NaN also gives 0, as does the negative length reported without
    // an export.
    if (!(units > 0))
        return 0;
    // The cap stays below the largest int, since converting a double that does not fit is
    // undefined. 12.5 s gives 12500.
    return units >= 2.0e9 ? 2000000000 : static_cast<int>(units);
}

}  // namespace

ConvertAction::ConvertAction()
{
    notifications::NotificationCenter::defaultCenter().addObserver(
        this, EngineNotificationNames::MSG_CONVERTEND(), [this](const notifications::Notification &n) {
            // A notification without an outcome counts as a finished export.
            convertEnd(n.userInfo().value(ConvertMedia::kOutcomeKey, CUTENGINE_CONVERT_FINISHED).toInt());
        });
}

ConvertAction::~ConvertAction()
{
    // The observer's lambda holds a bare this, so it must be gone before the object is.
    notifications::NotificationCenter::defaultCenter().removeObserver(this);
}

int ConvertAction::convert(const std::shared_ptr<SaveInfo> &saveInfo, QWidget *preview, QProgressBar *progress,
                           QLineEdit *textRate)
{
    {
        Lock lock(condition_);
        progress_ = progress;
        rateTxt_ = textRate;
        convertMedia_ = std::make_unique<ConvertMedia>();
        if (progress_) {
            progress_->setMinimum(0);
            progress_->setValue(0);
        }
        if (rateTxt_)
            rateTxt_->setText(QStringLiteral("0.1%"));
    }
    const int result = convertMedia_->convert(saveInfo, preview);
    std::this_thread::sleep_for(kStartSettle);
    if (result != 0) {
        // The abort is sent even though the start failed; the caller still gets the engine's own
        // result.
        stopConverter();
        return result;
    }
    // A timer that is still set is kept, so a repeated start does not add a second one.
    if (timer_ == nullptr)
        timer_ = RepeatingTimer::start(this, kTickMs, [this] { getEncodeCurrentTime(); });
    timeCount_ = convertMedia_->getLength() / 1000000.0;
    if (progress_)
        progress_->setMaximum(barUnits(timeCount_));
    return 0;
}

void ConvertAction::stopConverter()
{
    RepeatingTimer::stop(timer_);
    if (convertMedia_)
        convertMedia_->stopEnCode();
}

void ConvertAction::getEncodeCurrentTime()
{
    if (!convertMedia_)
        return;
    const double current = convertMedia_->getCurrentTime() / 1000000.0;
    // Until the engine reports a position above zero, the starting text stays in place.
    if (!(current > 0))
        return;
    // QProgressBar ignores a value beyond its maximum, so a position past the length is cut to
    // fit.
    if (progress_)
        progress_->setValue(std::min(barUnits(current), progress_->maximum()));
    const float percent = static_cast<float>(current / timeCount_ * 100.0);
    // The division above is harmless in floating point, but its result is shown only for a known
    // length: 30 s of 120 s reads "25.00%".
    if (rateTxt_ && timeCount_ > 0)
        rateTxt_->setText(QString::asprintf("%0.2f%%", percent));
}

void ConvertAction::convertEnd(int outcome)
{
    {
        Lock lock(condition_);
        RepeatingTimer::stop(timer_);
        // Only a finished export is shown as complete.
        if (outcome == CUTENGINE_CONVERT_FINISHED) {
            if (rateTxt_)
                rateTxt_->setText(QStringLiteral("100%"));
            if (progress_)
                progress_->setValue(progress_->maximum());
        }
    }
    // The lock has been released by now, so it is not held by this method while the delegate runs.
    ConvertActionDelegate *delegate = delegate_.get();
    if (delegate != nullptr && delegate->answersConvertEnd())
        delegate->convertEnd(outcome);
}

QString ConvertAction::outputPath() const { return convertMedia_ ? convertMedia_->outputPath() : QString(); }

QString ConvertAction::failureReason() const { return convertMedia_ ? convertMedia_->lastError() : QString(); }
