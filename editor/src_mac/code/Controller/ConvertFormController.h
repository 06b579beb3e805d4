#pragma once
// The export progress window (form "converter"): the main controller hands
// it the export settings and shows it; the window starts the export 0.1 s
// later (ConvertAction), shows the export's pictures, progress and
// percentage, asks before cancelling, and when the export ends says how it
// ended (finished, cancelled or failed), opens the output folder after a
// finished export only and closes. An export that ends while its cancel
// question is open takes the question back first: the end is announced once
// the question has closed.
//
// The window is application-modal without a nested event loop: while it is
// shown the main window ignores its input (UIAction::unSendMainFormEvent).
// It is built in code at its first showing, each control named by its
// component; a skin change arriving while it is hidden re-skins it at its
// next showing. Alerts go through AlertPanel.
//
// Main thread only.
#include "AlertPanel.h"
#include "ConvertAction.h"
#include "VRXDelegateRef.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class QTimer;
class SaveInfo;
class VRXCustomProgress;
class VRXImageView;
class VRXTextButton;
class VRXTextField;
class VRXWindow;

// The main controller's role towards the export window. Not owned.
class ConvertFormControllerDelegate {
public:
    virtual ~ConvertFormControllerDelegate() = default;
    // Whether convertFormWindowClose is answered at all.
    virtual bool answersConvertFormWindowClose() const { return false; }
    // The window closes; `sender` is null.
    virtual void convertFormWindowClose(QObject *sender) { (void)sender; }
};

class ConvertFormController : public QObject, public ConvertActionDelegate {
public:
    // The form's name, also the window's component name.
    static inline const QString kFormName = QStringLiteral("converter");
    // From showing the window to starting the export (ms).
    static constexpr int kStartDelayMs = 100;

    ConvertFormController();
    ~ConvertFormController() override;
    ConvertFormController(const ConvertFormController &) = delete;
    ConvertFormController &operator=(const ConvertFormController &) = delete;

    void setSaveInfo(const std::shared_ptr<SaveInfo> &saveInfo) { saveInfo_ = saveInfo; }
    std::shared_ptr<SaveInfo> saveInfo() const { return saveInfo_; }
    void setDelegate(ConvertFormControllerDelegate *delegate) { delegate_.set(delegate); }

    // Shows the window (built at the first showing, re-skinned when the skin
    // changed), blocks the main window's input and starts the export
    // kStartDelayMs later. Returns at once.
    void showWindowModal(QObject *sender = nullptr);
    // Starts the export (the pending start of showWindowModal). A failed
    // start is announced with its reason; the window stays open.
    void converter();
    // The cancel button: closes an idle window; during an export asks
    // "Cancel the task?" and on "Yes" stops it (its end then follows).
    void cancelButtonClick();
    // The window closes: tells the delegate, lets the main window take input
    // again. Always true.
    bool windowShouldClose(VRXWindow *window);
    // The skin changed: re-skin at the next showing.
    void skinDidChange();

    // From the export's action: hands over to convertEnd2, queued.
    bool answersConvertEnd() const override { return true; }
    void convertEnd(int outcome) override;
    // Announces the end: a finished export with "Task finished !" and the
    // output folder opened; a cancelled one with kCancelledText, a failed one
    // with the file and the encoder's status, neither opening anything. Then
    // empties the window and closes it. While the cancel question is open it
    // takes the question back and announces once the question has closed.
    void convertEnd2(int outcome);

    // What a cancelled export says.
    static inline const QString kCancelledText = QStringLiteral("Task cancelled !");

    // The window and its controls; null before the first showing.
    VRXWindow *window() const;
    VRXImageView *backGround() const;
    VRXImageView *videoView() const;
    VRXTextButton *cancelButton() const;
    VRXCustomProgress *progress() const;
    VRXTextField *textRate() const;
    bool isConverter() const { return isConverter_; }
    bool skinIsChange() const { return skinIsChange_; }
    // The pending start of the export, or null.
    QTimer *pendingStart() const { return startTimer_; }
    ConvertAction *convertAction() const { return convertAction_.get(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the window's nib did: builds and names the controls, centres the
    // window, registers its components, skins it, observes skin changes.
    void awakeFromNib();
    void applySkin();
    void resetProgress();

    std::shared_ptr<SaveInfo> saveInfo_;
    std::unique_ptr<ConvertAction> convertAction_;
    QPointer<VRXWindow> window_;
    QPointer<VRXImageView> backGround_;
    QPointer<VRXImageView> videoView_;
    QPointer<VRXTextButton> cancelButton_;
    QPointer<VRXCustomProgress> progress_;
    QPointer<VRXTextField> textRate_;
    QTimer *startTimer_ = nullptr;
    // The cancel question while it is open; an end that came meanwhile.
    AlertPanel::Dismissal cancelQuestion_;
    std::optional<int> endDuringQuestion_;
    bool isConverter_ = false;
    bool skinIsChange_ = false;
    VRXDelegateRef<ConvertFormControllerDelegate> delegate_;
};
