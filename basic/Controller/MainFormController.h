#pragma once
// The Basic editor's controller: the application's and the main window's
// delegate. It builds the main window "winKstMain" (KstMainWindow), names
// and registers its components, reads the settings at start-up, titles the
// menus with the product's name and writes the settings when the
// application quits; closing the main window quits. Created once by main()
// (getInstance makes a further one); main thread only.
#include "EditPanelHooks.h"
#include "MainFormAction.h"
#include "OutlineViewController.h"
#include "PlayVideoAction.h"
#include "VRXCombobox.h"
#include "VRXProfileButton.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <initializer_list>
#include <memory>

struct KstMainWindow;
class AboutFormController;
class OptionFormController;
class SettingFormController;

class ConverterFormController;
class VRXWindow;
class QTimer;
class QWidget;
namespace updatecheck {
class UpdateChecker;
}

class MainFormController : public QObject,
                           public OutlineViewControllerDelegate,
                           public MainFormActionDelegate,
                           public PlayVideoActionDelegate,
                           public VRXComboboxDelegate,
                           public VRXProfileDelegate {
    Q_OBJECT
public:
    static inline const QString kFormName = QStringLiteral("winKstMain");

    // Process-wide values of the Basic editor.
    static inline QString mainAppPath;   // the launcher's path; null unless it started the editor
    static inline QString kProductName;  // the product's display name
    static inline int isPlaying = 0;     // 0 playing, 1 paused, 2 stopped, 3 nothing to play
    static inline QString inputPath;     // where the add-files panel opens; memory only

    // The window's content size when the skin gives none.
    static constexpr int kDefaultWidth = 900;
    static constexpr int kDefaultHeight = 640;

    explicit MainFormController(QObject *parent = nullptr);
    ~MainFormController() override;

    // A new controller with its window built and set up.
    static MainFormController *getInstance();

    // Start-up, in order.
    void awakeFromNib();
    // Shows the main window and brings the application to the front.
    void applicationDidFinishLaunching();
    // Writes the settings file; the application may terminate now.
    bool applicationShouldTerminate();
    bool applicationShouldTerminateAfterLastWindowClosed() const { return true; }
    bool windowShouldClose() const { return true; }

    // The file tree and its buttons.
    static const QStringList &inputExtensions();
    void addFile();                              // the open panel, then addFiles
    void addFiles(const QList<QUrl> &files);     // what the panel's OK does
    void removeOneFile();
    void clearAll();
    bool ifHaveFile() const;
    bool ifSelectFile() const;
    void outlineViewSelectChange(VRXSampleOutlineView *tree) override;
    // The tree is about to leave that node: the panels are saved into it.
    void saveEditToNodeInfoFile(const NodeInfoPtr &node) override;
    void mainFormDidRemoveLastFile() override;
    void mainFormDidChangeSelection() override;
    // Enables or disables the edit controls; disabling resets their texts.
    void setApplicationEnable(bool enable);
    // The checks before a conversion and before the profile settings.
    void startConvert();
    void showSettingWindowModal();
    void browse();
    // The output folder typed since the field was last set becomes the
    // output folder: true (also when nothing was typed). Text that is no
    // full path of a folder is refused with an alert and the field shows
    // the folder again: false.
    bool takeTypedOutputFolder();

    // Player buttons and state.
    void startPlayInMainWindow();
    void pausePlayInMainWindow();
    void stopPlayInMainWindow();
    void stopPlayVideo();
    void refreshCurrentWindowButton();
    // Enables play, pause, stop and snapshot by the player state (absent
    // buttons are left out); state 3 also hides the player background.
    static void setButtonStatue(int state, QWidget *play, QWidget *pause, QWidget *stop, QWidget *photo,
                                QWidget *playerBackground = nullptr);

    // The properties table: its rows built and shown (start-up), and every
    // row refreshed from the controls and the selected file.
    void setupPropertiesTable();
    void refreshPropertiesTable();

    // The options dialog (made at the first use and kept; null before).
    void showOptionWindowModal();
    OptionFormController *optionFormController() const { return optionFormController_; }
    // The conversion window (made at the first conversion and kept; null before).
    ConverterFormController *converterFormController() const { return converterFormController_; }


    // ---- Profiles (MainFormProfiles.cpp) ----
    // The user picked a profile: it becomes the selected name and the
    // selected file's (every file's with merge on) settings.
    void OnProfileSelect(const std::shared_ptr<const VRXProfileDataInfo> &profile) override;
    // A new file gets the picker's selected profile's defaults.
    void mainFormDidAddNewNode(const NodeInfoPtr &node) override;
    // Gives the node the profile's defaults unless it carries that profile.
    static void initProfileSettingInfo(const NodeInfoPtr &node, const VRXProfileDataInfo *profile);
    // The merge box's action: with the box on, every file gets a copy of
    // the selected file's settings; off changes nothing.
    void setMergeAll(QObject *sender = nullptr);
    // At start-up: the stored name when it names a profile, else "MPEG-4
    // AVC", else the first profile; it becomes the selected name.
    static QString startProfileName(const VRXProfileButton &picker, const QString &stored);
    // The settings dialog (made at the first use and kept; null before).
    SettingFormController *settingFormController() const { return settingFormController_; }

    // The side drawer on the window's right edge.
    void openTableDrawer();
    void setDrawerOpen(bool open);
    bool isDrawerShown() const { return drawerIsShow; }
    // The drawer button's normal, pressed and hover skin images.
    static QStringList drawerImageNames(bool open);

    // Menu commands (and the buttons that share them).
    void showAboutWindowModal();
    bool openHelpPage();
    bool openSupportPage();
    void checkForUpdate();
    // Back to the suite launcher: activates the running one and quits 0.1 s
    // later, or starts it and quits; stays open when neither works.
    void backToMainPage();
    // Quits through the application (the settings are written on the way).
    void terminate();

    // The edit panels' actions (the buttons, steppers, sliders, boxes and
    // radio group of the trim, crop, colour and special-effect panels).
    void trimReset();
    void trimButtonGoLeft();
    void trimButtonGoRight();
    void trimComeLeft();
    void trimStartStepperClick(QObject *sender);
    void trimEndStepperClick(QObject *sender);
    void trimStartButtonClick();
    void trimEndButtonClick();
    void cropReset();
    void cropStepperClick(QObject *sender);
    void specialEffectReset();
    void specialEffectChange();
    void effectReset();
    void useRotate();
    void useHorizontalFlip();
    void useVerticalFlip();
    void brightnessChange(QObject *sender);
    void constrastChange(QObject *sender);
    void saturationChange(QObject *sender);

    VRXWindow *window() const;
    updatecheck::UpdateChecker *updateChecker() const { return updater_; }
    AboutFormController *aboutFormController() const { return aboutFormController_; }
    const KstMainWindow &form() const { return *w_; }

    // The main window's component names in the order they are given, and
    // the names registered in the form in the order of registration.
    static QStringList componentNames();
    static QStringList registeredNames();

    // ---- The player (MainFormPreview.cpp) ----
    // The one player of the run, made at start-up; every part of the editor
    // reaches the preview through it. Null before a controller starts.
    static PlayVideoAction *videoAction2() { return videoAction2_; }
    // The node of the tree's selected row, or null.
    NodeInfoPtr selectedNode() const;
    // The end of a preview stops as the stop button does.
    bool answersPlayVideoEnd() const override { return true; }
    void playVideoEnd() override;
    // Writes the frame on show into the photo folder under the next free
    // number, without the window waiting for the picture: true when the
    // snapshot was begun (false without a player or while one is under
    // way). Once it ends, photoTaken says whether it was written (the number
    // then advances and is stored under "imageIndex"); a failure changes
    // nothing and shows nothing (the log says why).
    bool takeFilePhoto();
signals:
    void photoTaken(bool written);

public:
    // The layer has written a dragged crop: it goes into the selected node.
    void readCropInfo();
    // A trim handle moved to `seconds`: into the selected node, and one seek
    // kSeekDelayMs after the last of a burst.
    void startTimeChange(int seconds);
    void endTimeChange(int seconds);
    // Seeks the preview to newTime.
    void setTime();
    // Every seek of the trim panel (handles, Set buttons, play from the
    // start): `seconds` becomes newTime and the one seek follows
    // kSeekDelayMs after the last request, out of the control's action.
    // The engine's seek waits for the decoders on this thread; inside a
    // click it held the click (and its accessibility action) for as long.
    void seekSoon(int seconds);
    void comboBoxSelectionDidChange(const notifications::Notification &notification) override;
    static constexpr int kSeekDelayMs = 150;
    int lastTrimTime() const { return newTime; }

    // ---- Skin (MainFormSkin.cpp) ----
    // Reads the skin folder of the resources and applies "winKstMain".
    void loadSkinXml();
    void loadProfileWindow();
    // Applies the form again, the drawer button's images, the profile button.
    void skinDidChange();
    // The drawer button's images for the drawer's state, from the skin.
    void drawerShowDisplay();

private:
    void keepTrimHandleImages();
    void observeSkinChanges();
    void initPlayerSlider();
    void observeNotifications();
    void trimTimeChange(int seconds, bool start);
    // After a trim button moved a handle: both points into the selected
    // node, its tree row, the rows `changed` and a reload of the table.
    void trimPointsMoved(std::initializer_list<EditPanelHooks::Row> changed);
    // A start (end) time typed since the field was last set goes into its
    // stepper, within the stepper's range: true. Text that is no time, or
    // no file, puts the stepper's time back into the field: false.
    bool takeTypedTrimTime(bool start);

    inline static PlayVideoAction *videoAction2_ = nullptr;
    std::unique_ptr<PlayVideoAction> ownVideoAction_;
    QTimer *setTimeTimer_ = nullptr;
    int newTime = 0;

    void registerAllComponent();
    void setMainItem();
    void wireMenus();
    void wireFileTree();
    void wireEditPanels();
    // With no file: the panels' resets, both handles at 0, then the rows
    // that show the file refreshed and the properties table reloaded.
    void resetEditPanels();
    void refreshRowsWithoutAFile();
    void startUpdateChecker();
    void wireOptions();
    void placeInnerViews();
    // Widens the window by the drawer beside the form's right edge, or
    // narrows it back; nothing when the window already fits.
    void fitWindowToDrawer(bool open);
    // The form "winKstMain" of the current skin, the inner views and the
    // drawer button's images: at start-up and after a skin change.
    void applyMainForm();
    // The edit panels' calls to the preview and the properties table.
    void connectEditPanelHooks();
    void disconnectEditPanelHooks();

    std::unique_ptr<KstMainWindow> w_;
    std::unique_ptr<OutlineViewController> outlineController_;
    bool drawerIsShow = false;
    AboutFormController *aboutFormController_ = nullptr;
    OptionFormController *optionFormController_ = nullptr;
    SettingFormController *settingFormController_ = nullptr;
    void wireProfiles();

    ConverterFormController *converterFormController_ = nullptr;
    updatecheck::UpdateChecker *updater_ = nullptr;
};
