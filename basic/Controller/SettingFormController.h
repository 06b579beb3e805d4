#pragma once
// The Basic editor's profile settings dialog "winKstSetting": the eight
// codec settings of the file selected in the main window's tree, offered as
// the choices of the profile selected in the main window's picker. Created
// by the main window's controller at the first use of its settings button
// and kept; the layout is built, named, registered and skinned at the first
// showing. Each showing rebuilds the combo tables and selects the file's
// values, then runs the dialog application-modally until OK, Cancel or the
// close box closes it. OK writes the settings into the file (and, with
// merge on, a copy into every file); Cancel stores nothing; Default only
// shows the profile's defaults. After "skinDidChange" the dialog skins
// itself again at its next showing. Main thread only.
#include "SettingWindow.h"

#include <QObject>
#include <QString>

class QEventLoop;

class SettingFormController : public QObject {
    Q_OBJECT
public:
    static inline const QString kFormName = QStringLiteral("winKstSetting");
    static inline const QString kComponentPrefix = QStringLiteral("winKstSet.");

    explicit SettingFormController(QObject *parent = nullptr);
    ~SettingFormController() override;

    // Shows the dialog and returns when it has been closed.
    void showWindowModal(QObject *sender = nullptr);
    void settingOk();
    void settingCancel();
    void settingDefault();
    // Closing: ends the modal run; always allowed.
    bool windowShouldClose();
    void skinDidChange() { skinIsChange_ = true; }

    const SettingWindow &fields() const { return w_; }
    bool isLayoutLoaded() const { return w_.winSet != nullptr; }
    bool skinIsChange() const { return skinIsChange_; }
    bool isRunningModal() const { return loop_ != nullptr; }
    // The names registered in "winKstSetting", in the order of registration.
    static QStringList registeredNames();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void awakeFromNib();
    void registerAllComponent();
    void skinWindow();

    SettingWindow w_;
    bool skinIsChange_ = false;
    QEventLoop *loop_ = nullptr;
};
