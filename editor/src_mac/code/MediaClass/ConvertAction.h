#pragma once
// Drives one export for the export window: starts it (ConvertMedia), shows
// its progress every 0.5 s in the window's progress bar and percentage text
// ("0.1%" at the start, then "%0.2f%%", "100%" at the end), and reacts to its
// end (MSG_CONVERTEND, observed from creation to destruction) by telling its
// delegate how it ended. Main thread only; one recursive lock guards the
// start of an export against its end.
#include "VRXDelegateRef.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <mutex>

class ConvertMedia;
class QLineEdit;
class QProgressBar;
class QTimer;
class QWidget;
class SaveInfo;

// The export window's role towards the action. Not owned.
class ConvertActionDelegate {
public:
    virtual ~ConvertActionDelegate() = default;
    // Whether convertEnd is answered at all; when not, it is never sent.
    virtual bool answersConvertEnd() const { return false; }
    // The export ended: CUTENGINE_CONVERT_FINISHED, _CANCELLED, _INCOMPLETE,
    // or _FAILED with the encoder's exit status in the low byte.
    virtual void convertEnd(int outcome) { (void)outcome; }
};

class ConvertAction : public QObject {
public:
    // Interval of the progress timer (ms).
    static constexpr int kTickMs = 500;

    ConvertAction();
    ~ConvertAction() override;
    ConvertAction(const ConvertAction &) = delete;
    ConvertAction &operator=(const ConvertAction &) = delete;

    // Starts the export into `preview`, keeping the bar and the text (not
    // owned). 0 started; otherwise the action stopped itself and the error
    // is returned (failureReason() says why).
    int convert(const std::shared_ptr<SaveInfo> &saveInfo, QWidget *preview, QProgressBar *progress,
                QLineEdit *textRate);
    // Stops the progress timer and aborts the export.
    void stopConverter();
    // The progress tick.
    void getEncodeCurrentTime();
    // The end of the export, from MSG_CONVERTEND.
    void convertEnd(int outcome);

    void setDelegate(ConvertActionDelegate *delegate) { delegate_.set(delegate); }
    QTimer *timer() const { return timer_; }
    // The export's length in seconds.
    double timeCount() const { return timeCount_; }
    QString outputPath() const;
    QString failureReason() const;

private:
    std::recursive_mutex condition_;
    std::unique_ptr<ConvertMedia> convertMedia_;
    QTimer *timer_ = nullptr;
    double timeCount_ = 0;
    QPointer<QProgressBar> progress_;
    QPointer<QLineEdit> rateTxt_;
    VRXDelegateRef<ConvertActionDelegate> delegate_;
};
