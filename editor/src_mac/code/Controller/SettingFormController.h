#pragma once
// The export settings dialog (form "winSetting", layout "SettingWindow"):
// the user picks an output profile, adjusts its eight codec settings, a
// split length, the output folder and the file name; OK stores them in the
// export target (SaveInfo) that the export reads. The main controller makes
// the one instance at start-up, sets itself as delegate and may hand in an
// export target (setSaveInfo) at any time; a target handed in before the
// first showing is kept.
//
// Application-modal without a nested event loop: showWindowModal returns at
// once; while the dialog is up the main window ignores its mouse
// (UIAction::unSendMainFormEvent). Built in code at the first showing;
// a skin change ("skinDidChange") re-skins it at its next showing.
// Main thread only.
#include "VRXDelegateRef.h"
#include "VRXProfileButton.h"
#include "VRXVirtualComboBox.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class ProfileSettingInfo;
class SaveInfo;
class VRXCheckBox;
class VRXImageView;
class VRXTextButton;
class VRXTextField;
class VRXWindow;
struct SettingWindowLayout;

// The main controller's role towards the dialog. Not owned.
class SettingFormControllerDelegate {
public:
    virtual ~SettingFormControllerDelegate() = default;
    // Whether settingWindowClose is answered at all.
    virtual bool answersSettingWindowClose() const { return false; }
    // The dialog closes (by OK, Cancel or its close button); `sender` is
    // null. isDone() tells whether it closed with OK.
    virtual void settingWindowClose(QObject *sender) { (void)sender; }
};

class SettingFormController : public QObject, public VRXProfileDelegate, public VRXVirtualComboBoxDelegate {
    Q_OBJECT
public:
    static inline const QString kFormName = QStringLiteral("winSetting");
    static inline const QString kLayoutName = QStringLiteral("SettingWindow");
    static inline const QString kDefaultProfile = QStringLiteral("MPEG-4 AVC");
    static inline const QString kDefaultFileName = QStringLiteral("Video One");
    // A codec box with at most this many entries shows them all at once.
    static constexpr int kShowAllRows = 4;
    // Rows the layout's codec boxes show before they scroll.
    static constexpr int kLayoutRows = 5;
    // The folder chooser: given the starting folder, the chosen folder or "".
    using FolderChooser = std::function<QString(const QString &start)>;

    SettingFormController();
    ~SettingFormController() override;
    SettingFormController(const SettingFormController &) = delete;
    SettingFormController &operator=(const SettingFormController &) = delete;

    void setDelegate(SettingFormControllerDelegate *delegate) { delegate_.set(delegate); }
    // The export target; null before the first showing unless one was set.
    std::shared_ptr<SaveInfo> saveInfo() const { return saveInfo_; }
    void setSaveInfo(const std::shared_ptr<SaveInfo> &saveInfo) { saveInfo_ = saveInfo; }
    bool isDone() const { return isDone_; }
    void setIsDone(bool done) { isDone_ = done; }
    QByteArray pTmpOutputBM() const { return pTmpOutputBM_; }
    void setPTmpOutputBM(const QByteArray &bookmark) { pTmpOutputBM_ = bookmark; }
    // Replaces the folder panel (tests); null restores it.
    void setFolderChooser(FolderChooser chooser) { chooser_ = std::move(chooser); }

    // Shows the dialog (built at the first showing) and returns at once.
    void showWindowModal(QObject *sender = nullptr);
    // OK: reads the settings, folder and name into the export target, sets
    // isDone and closes the dialog.
    void settingOk();
    // Cancel: clears isDone and closes the dialog.
    void settingCancel();
    // Default: shows the chosen profile's defaults (kept only by OK).
    void settingDefault();
    // The folder button: a chosen folder is shown in the folder field.
    void openPathButtonClick();
    // Runs the folder panel from the target's folder: the folder, or "".
    QString openPaths(const QStringList &allowedTypes);
    // The window closes: tells the delegate, lets the main window take
    // input again. Always true.
    bool windowShouldClose(VRXWindow *window);
    void skinDidChange() { skinIsChange_ = true; }

    // From the picker.
    void OnProfileSelect(const std::shared_ptr<const VRXProfileDataInfo> &profile) override;
    // From the combo boxes: the split box sets the target's split length.
    void virtualComboBoxSelectionDidChange(const notifications::Notification &notification) override;

    // Own steps, open for tests.
    void initProfile();
    void initProfileSettingInfo(const VRXProfileDataInfo *profile);
    void refreshComboBox();

    // The window and its controls; null before the first showing.
    VRXWindow *window() const;
    VRXProfileButton *profileButton() const;
    VRXVirtualComboBox *cmbSplit() const;
    VRXTextField *movieName() const;
    VRXTextField *savePath() const;
    VRXTextButton *btOK() const;
    VRXTextButton *btCancel() const;
    VRXTextButton *btDefault() const;
    VRXTextButton *openPathButton() const;
    std::shared_ptr<const VRXProfileDataInfo> profileDataInfo() const { return profileDataInfo_; }
    std::shared_ptr<ProfileSettingInfo> profileInfo() const { return profileInfo_; }
    bool skinIsChange() const { return skinIsChange_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void awakeFromNib();
    void registerAllComponent();
    void applySkin();
    void showProfile(const VRXProfileDataInfo *profile);

    std::unique_ptr<SettingWindowLayout> c_;
    std::shared_ptr<const VRXProfileDataInfo> profileDataInfo_;
    std::shared_ptr<ProfileSettingInfo> profileInfo_;
    std::shared_ptr<SaveInfo> saveInfo_;
    QByteArray pTmpOutputBM_;
    FolderChooser chooser_;
    bool isDone_ = false;
    bool skinIsChange_ = false;
    bool closingByOk_ = false;
    VRXDelegateRef<SettingFormControllerDelegate> delegate_;
};
