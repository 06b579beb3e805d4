#pragma once
// The Basic editor's conversion window "winKstConverting": made once by the
// main window's controller at the first conversion and kept. Each showing
// empties the log, sets both bars to 0 and the close button to "Cancel",
// starts a job of its queue (ConverterFormAction) and runs the window
// application-modally until it closes. The log gets a line per finished or
// failed file; at the job's end the button reads "Close" and, with its box
// on, the output folder opens (a job that wrote nothing says so instead). Closing while a job may run asks "Cancel
// conversion ?" first. After "skinDidChange" the window skins itself again
// at its next showing. Main thread only.
#include "ConvertWindow.h"
#include "ConverterFormAction.h"

#include <QObject>

#include <memory>

class QEventLoop;

class ConverterFormController : public QObject, public ConverterFormActionDelegate {
    Q_OBJECT
public:
    static inline const QString kFormName = QStringLiteral("winKstConverting");
    // The prefix of the controls' component names.
    static inline const QString kComponentPrefix = QStringLiteral("winKstConverter.");
    static inline const QString kCancelTitle = QStringLiteral("Cancel");
    static inline const QString kCloseTitle = QStringLiteral("Close");
    // The log's last line after a job that wrote no file.
    static inline const QString kNothingConverted = QStringLiteral("No file was converted.\n");

    explicit ConverterFormController(QObject *parent = nullptr);
    ~ConverterFormController() override;

    // Shows the window for a new job and returns when it has been closed.
    void showWindowModal(QObject *sender = nullptr);
    // The close box and the close button: "Close" closes; otherwise the
    // cancel question decides ("Yes" cancels and closes, "No" keeps on).
    bool windowShouldClose();
    // The close button: asks the window to close.
    void stopConvert();
    // The preview box: its state to the running job.
    void showPreview();
    void skinDidChange() { skinIsChange_ = true; }

    void oneReelshiftFinish(const NodeInfoPtr &node) override;
    void oneReelshiftFail(const QString &name) override;
    void allReelshiftFinish() override;

    // The names registered in the form, in order.
    static QStringList registeredNames();
    const ConvertWindow &fields() const { return w_; }
    ConverterFormAction *action() const { return action_.get(); }
    bool isLayoutLoaded() const { return w_.winConverter != nullptr; }
    bool isRunningModal() const { return loop_ != nullptr; }
    bool skinIsChange() const { return skinIsChange_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void awakeFromNib();
    void registerAllComponent();
    void skinWindow();
    void appendLog(const QString &line);

    ConvertWindow w_;
    std::unique_ptr<ConverterFormAction> action_;
    bool skinIsChange_ = false;
    QEventLoop *loop_ = nullptr;
};
