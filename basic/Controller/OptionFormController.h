#pragma once
// The Basic editor's options dialog "winOption": the skin, the language,
// and the snapshots' format and folder. Created once by the main window's
// controller at the first Options command and kept; the layout is built at
// the first showing, which names, registers and skins it and fills the
// lists. Each showing selects the current format and skin, shows the photo
// folder and runs the dialog application-modally until the window closes
// (OK, Cancel or the close box). OK stores the folder as typed and the
// format, and a new skin (posting "skinDidChange"); Cancel stores nothing;
// Default only puts the default texts into the dialog. After
// "skinDidChange" the dialog skins itself again at its next showing.
// Main thread only.
#include "OptionWindow.h"

#include <QObject>
#include <QPointer>

class QEventLoop;
#include <QFileDialog>

class OptionFormController : public QObject {
    Q_OBJECT
public:
    static inline const QString kFormName = QStringLiteral("winOption");

    explicit OptionFormController(QObject *parent = nullptr);
    ~OptionFormController() override;

    // Shows the dialog and returns when it has been closed.
    void showWindowModal(QObject *sender = nullptr);
    // Closing: ends the modal run; always allowed.
    bool windowShouldClose();
    void skinDidChange() { skinIsChange_ = true; }

    // Browse: a folder chooser as a sheet of the dialog, starting in the
    // folder the field names; a confirmed choice (return code 1) goes into
    // the field only (setPhotoPathDidEnd).
    void setPhotoOutputPath();
    void setPhotoPathDidEnd(const QString &folder, int returnCode);
    void optionOk();
    void optionCancel();
    void optionDefault();

    const OptionWindow &fields() const { return w_; }
    bool isLayoutLoaded() const { return w_.winOption != nullptr; }
    bool skinIsChange() const { return skinIsChange_; }
    bool isRunningModal() const { return loop_ != nullptr; }
    // The open folder chooser, null when none is shown.
    QFileDialog *folderChooser() const { return chooser_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void awakeFromNib();
    void registerAllComponent();
    void skinWindow();

    OptionWindow w_;
    bool skinIsChange_ = false;
    QEventLoop *loop_ = nullptr;
    QPointer<QFileDialog> chooser_;
};
