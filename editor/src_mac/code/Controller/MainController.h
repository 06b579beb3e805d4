#pragma once
// The Pro editor's one controller: owns the main window "winMain", sets it
// up (awakeFromNib), names and registers its components for the skin,
// re-skins on a skin change, answers the application's questions (quit,
// close, quit after the last window) with the save prompt, and runs the menu
// commands (back to the launcher, About, update check, help, support).
// Owns the export settings dialog and is its delegate; the dialog's export
// target is written into the project.
// Created by main() after the launch arguments and the engine's
// notification names exist. Main thread only.
//
// Files by area: set-up MainControllerSetup.cpp; names and registration
// MainControllerComponents.cpp; quit, close and the project write
// MainControllerQuit.cpp; menu commands MainControllerMenus.cpp; the export
// settings dialog's answers MainControllerExport.cpp; media import
// MainControllerImport.cpp; the panels of the selected item's settings
// MainControllerClipSettings.cpp; the lists: the media lists
// MainControllerMediaLists.cpp, the transition and caption template lists
// MainControllerTemplateLists.cpp, the effect template list and the clip's
// effects MainControllerEffectLists.cpp, the storyboard
// MainControllerStoryboard.cpp, the lists' drag payloads
// MainControllerListPayload.cpp; the timeline and its answers
// MainControllerTimeline.cpp; edit and preview mode, the views, the
// transition and settings tabs, split and mute MainControllerModes.cpp;
// project save and open MainControllerProject.cpp and
// MainControllerProjectOpen.cpp.
#include "AboutFormController.h"
#include "ConvertFormController.h"
#include "MainWindow.h"
#include "PlayVideoAction.h"
#include "SettingFormController.h"
#include "SuiteContract.h"
#include "TableViewDelegate.h"
#include "TemplateCatalogues.h"
#include "TransitionListViewDelegate.h"
#include "VRXViewListDelegate.h"
#include "VRXtimeAxisDelegate.h"
#include "VRXWindow.h"
#include "FontPanel.h"
#include "perfencontroller.h"

#include <QObject>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class AudioInfo;
class CutDeskInfo;
class EffectInfo;
class ImageInfo;
class MediaFactsBatch;
class MediaProbeCache;
class PlayVideo;
class ItemDefaultInfo;
class TableView;
class TransitionListView;
class TransitionViewInfo;
class VRXScrollView;
class VRXViewListInfo;
class VideoInfo;
class VRXCustomSlider;
class VRXTextField;
class TextInfo;
class VRXButton;
class VRXtimeAxisDataInfo;
class VRXViewList;
class VRXtimeParentView;

namespace updatecheck {
class UpdateChecker;
}

class MainController : public QObject,
                       public VRXWindowDelegate,
                       public AboutFormDelegate,
                       public SettingFormControllerDelegate,
                       public VRXViewListOwner,
                       public TableViewDelegate,
                       public PlayVideoActionDelegate,
                       public VRXtimeAxisDelegate,
                       public TransitionListViewDelegate,
                       public TransitionItemViewDelegate,
                       public fontpanel::FontPanelResponder,
                       public ConvertFormControllerDelegate {
    Q_OBJECT
public:
    static inline const QString kFormName = QStringLiteral("winMain");
    // The skin-change notification and the one announcing the skin folder.
    static inline const QString kSkinChangeName = QStringLiteral("VRXKSTRLUNAROMARQUELLCHANGESHIN");
    static inline const QString kSkinPathName = QStringLiteral("VRXSETAPPSKINPATH");
    // The project files' extension.
    static inline const QString kProjectExtension = QStringLiteral("QXProj");
    // Pasteboard types of a drag out of the list of each media kind.
    static const QStringList kButtonTypes;

    explicit MainController(const SuiteLaunchArguments &arguments, QObject *parent = nullptr);
    ~MainController() override;

    const MainWindow &outlets() const { return w_; }
    const SuiteLaunchArguments &arguments() const { return arguments_; }

    // Set-up and skinning.
    void awakeFromNib();
    void registerAllComponent();
    // The main window's component names in naming order, and the outlets
    // registered in the form in registration order.
    static QStringList componentNames();
    static QStringList registeredOutlets();
    void reloadSkinXml(const QString &formName);
    void applicationDidFinishLaunching();

    // The application's answers. applicationShouldTerminate() is asked by
    // every quit (terminate(), the session manager).
    bool applicationShouldTerminate();
    bool applicationShouldTerminateAfterLastWindowClosed() const { return true; }
    bool windowShouldClose();
    void windowCloseClick() { closeMainWindow(); }

    // Menu commands and the back command.
    void backToMainPage();
    std::optional<apprunning::RunningApplication> findGivenExecutablePath(const QString &path) const;
    void openPreferences();
    void showAboutWindowModal();
    void checkForUpdates();
    bool openHelpPage();
    bool openSupportPage();
    void windowResponder(QObject *responder) override;
    void aboutWindowClose() override {}
    // The export settings dialog closed: with OK, the export is asked for
    // (exportRequested, 0.1 s later); otherwise the main window takes the
    // keyboard again.
    bool answersSettingWindowClose() const override { return true; }
    void settingWindowClose(QObject *sender) override;

    // Media import. addFileToView: chosen files, and the list's files
    // directly inside chosen folders, into the list of selectedButtonIndex.
    // addFileToViewByData: paths with their bookmarks (an empty one for
    // none). addTableItemViewByPb: files dropped on the list `viewID`, each
    // going to the list of its extension. addObjectToArray: one file; one
    // that does not decode gets its alert.
    void addFileToView(const QStringList &paths);
    void addFileToViewByData(const QStringList &paths, const QList<QByteArray> &bookmarks);
    void addTableItemViewByPb(const QStringList &paths, const QString &viewID);
    void addObjectToArray(const QString &path, const QByteArray &bookmark);
    // The list's open commands: the open panel with the list's types, its
    // files imported into that list; a choice leaves the project unsaved.
    void addVideoFile();
    void addAudioFile();
    void addImageFile();
    void setSelectedButtonIndex(int kind) { selectedButtonIndex_ = kind; }
    // Shows the sound settings of the selected timeline item (null: only
    // forgets the previous one).
    void initAudioInfo(const std::shared_ptr<AudioInfo> &audio);
    const std::shared_ptr<AudioInfo> &audioInfo() const { return audioInfo_; }
    // Shows the picture settings, effects, crop aspect and transition of the
    // clip selected or dropped on the timeline (null: only forgets it).
    void initVideoInfo(const std::shared_ptr<VideoInfo> &clip);
    const std::shared_ptr<VideoInfo> &videoInfo() const { return videoInfo_; }
    // The timeline record of the selected item (the timeline sets it).
    void setDataInfo(const std::shared_ptr<VRXtimeAxisDataInfo> &record) { dataInfo_ = record; }
    const std::shared_ptr<VRXtimeAxisDataInfo> &dataInfo() const { return dataInfo_; }
    bool isPreviewVideo() const { return isPreviewVideo_; }
    // The crop aspect list: registers its table under the box's name and
    // lets the box read it again.
    static inline const QString kAspectTable = QStringLiteral("windMain_aspectCombobox");
    void refreshComboBox();
    void reloadComboboxData();
    // Adds the effect template last chosen to the open clip (at most four
    // effects, none twice).
    void addEffectButtonClick();
    void setCurrentEffectInfo(const std::shared_ptr<EffectInfo> &effect) { currentEffectInfo_ = effect; }
    std::shared_ptr<EffectInfo> currentEffectInfo() const { return currentEffectInfo_.lock(); }
    // Hides or shows the transition length's slider, label and value.
    void setTransitionComponentHidden(bool hidden);
    // The list of the open clip's effects (null before the set-up made it).
    VRXViewList *effectViewList() const { return effectViewList_; }
    // The engine bridge that probes and edits the timeline.
    PlayVideo *timeAxisAction() const { return timeAxisAction_.get(); }

    // ---- The clip property panels (MainControllerVideoPanel.cpp,
    // MainControllerAudioPanel.cpp, MainControllerCropPanel.cpp,
    // MainControllerCaptionPanel.cpp; the sliders' and buttons' actions
    // MainControllerPanelActions.cpp). Each writes its label, then, with an
    // open clip or caption, its record and the engine, and marks the
    // project changed; without one only the labels change.
    void refleshLevel();
    void refleshBrightness();
    void refleshHue();
    void refleshSaturation();
    void resetVideoButtonClick();
    void refleshAudioVolume();
    void refleshFadeIn();
    void refleshFadeOut();
    void fadeInRadioClick();
    void fadeOutRadioClick();
    void resetAudioButtonClick();
    void cropHorizontalButtonClick();
    void cropVerticalButtonClick();
    void clockwiseButtonClick();
    void counterclockwiseButtonClick();
    void cropResetButtonClick();
    // The aspect list's selection changed (a notification whose object is the box).
    void virtualComboBoxSelectionDidChange(QObject *box);
    // Removes the effect of the selected cell (nothing without an open clip
    // or a selected cell); removes all of the clip's effects.
    void removeEffectButtonClick();
    void removeAllEffectButtonClick();
    // The transition length: while dragging, and on release (also keys and
    // assistive technology), which re-times the main row.
    void refleshTransitionSlider();
    void finishRefreshTransitionSlider();
    // The settings-kind tabs.
    void settingVideoButtonClick();
    void settingAudioButtonClick();
    void settingCropButtonClick();
    void settingEffectButtonClick();
    // The caption panel. initTextInfo loads a caption (null: forgets it).
    void initTextInfo(const std::shared_ptr<TextInfo> &caption);
    const std::shared_ptr<TextInfo> &textInfo() const { return textInfo_; }
    void textDidChange();
    void textDidBeginEditing();
    void textFontButtonClick();
    void changeFont(const QFont &font, int traits) override;
    void changeAttributes(int underline) override;
    void textUnderlineButtonClick();
    void textColorWellClick(const QColor &color);
    // Alignment (the sender is the handler's alignment button) or position
    // (one of its column's three position buttons).
    void textLeftButtonClick(QObject *sender);
    void textCenterButtonClick(QObject *sender);
    void textRightButtonClick(QObject *sender);
    void setTextButtonState(QObject *button);
    // Position code (11-33) of a position button, 0 for another control.
    int positionCodeOf(const QObject *button) const;

    // ---- The lists ----
    // Set-up, in this order: the three media lists, the template lists, the
    // storyboard, then the effect template list with the clip's effects.
    void initTableView();
    void initTemplateView();
    void initTransitionListView();
    void initEffectTemplateView();
    void initEffectViewList(const std::vector<std::shared_ptr<EffectInfo>> &records);
    // The template catalogues the template lists are filled from (the
    // default reads nothing; main() and tests hand in their reader).
    static void setCatalogueReader(TemplateCatalogueReader reader);
    // The media list of a kind (mediaimport::Kind), or null.
    TableView *mediaList(int kind) const;
    VRXViewList *transitionTableView() const { return transitionTableView_; }
    VRXViewList *textTableView() const { return TextTableView_; }
    VRXViewList *textTableView2() const { return TextTableView2_; }
    VRXViewList *effectTableView() const { return effectTableView_; }
    TransitionListView *transitionListView() const { return transitionListView_; }
    const std::vector<std::shared_ptr<TransitionInfo>> &transitionData() const { return transitionData_; }
    const std::vector<std::shared_ptr<TextInfo>> &textsData() const { return textsData_; }
    // The timeline record a drag out of the front media list carries (null
    // for a tab other than 1, 2 or 3, or another record).
    std::shared_ptr<VRXtimeAxisDataInfo> initVRXtimeAxisDataInfo(const keyedarchive::ArchivablePtr &entry);
    // The record a drag of a transition (4) or caption (5) template carries.
    std::shared_ptr<VRXtimeAxisDataInfo> templateDataInfo(const QVariant &templateRecord) const;

    // Grid lists' answers (VRXViewListOwner).
    void itemViewClick(VRXViewList *list, ImageItemView *cell) override;
    void VRXViewListDoubleClickInView(ImageItemView *cell) override;
    void VRXViewListDeleteSeleteView(ImageItemView *cell) override;
    void exchangeNodeInfo(VRXViewList *list, int lower, int upper) override;
    void reloadViewListData(ImageItemView *cell, const QVariant &record) override;
    void initVRXViewListPB(QMimeData *data, ImageItemView *cell) override;
    // Media lists' answers (TableViewDelegate).
    void initTableViewPB(QMimeData *data, TableItemView *cell) override;
    void tableViewDeleteSeleteView(TableItemView *cell) override;
    void tableViewRightMouseDownClick(QWidget *view, QMouseEvent *event) override;
    void tableItemViewAddButtonClick(TableItemView *cell) override;
    void selectTableListItem(TableItemView *cell, const TableNode &node) override;
    void reloadTableListData(TableItemView *cell, const TableNode &node) override;
    void addTableItemViewByPb(const QStringList &paths, TableView *list) override;

    // ---- Tabs and playback (MainControllerPlayback.cpp) ----
    // The playback controller, made at set-up.
    void initVideoAction();
    PlayVideoAction *videoAction() const { return videoAction_.get(); }
    // The list tabs: the list in front, what the play button plays.
    void videosButtonClick();
    void imagesButtonClick();
    void audioButtonClick();
    void textsButtonClick();
    // A list was chosen: no timeline item is current, and the list's
    // selected cell is shown as if clicked.
    void didSelectTableView(QWidget *list);
    // The current timeline item (null: none); the editing tabs follow it.
    void setCurrentTimeItemView(QWidget *itemView);
    QWidget *currentTimeItemView() const { return currentTimeItemView_; }
    // The transport. playButtonClick plays what selecteListView and
    // selectedButtonIndex choose.
    void playButtonClick();
    void pauseButtonClick();
    // The paused preview plays on as it was (the window came back).
    void resumePausedPreview();
    void stopButtonClick();
    void playVideo();
    void playAudio();
    void playTransitionVideo();
    bool isPlayTableViewItemMedia() const { return isPlayTableViewItemMedia_; }
    void setPlayerDisable(bool disable) { playerDisable_ = disable; }
    bool answersPlayVideoCurrentTime() const override { return true; }
    void playVideoCurrentTime(double seconds) override;
    // The preview volume slider moved.
    void refleshVolume();
    // The zoom slider and buttons: the timeline's step follows the slider.
    void slideChange();
    void zoomInButtonClick();
    void zoomOutButtonClick();
    int timeAxisStep() const { return timeAxisStep_; }
    // The playhead position last given to the timeline (seconds).
    float playheadTime() const { return playheadTime_; }

    // ---- The timeline (MainControllerTimeline.cpp) ----
    // The timeline container in timeScrollView (made at set-up step 11).
    VRXtimeParentView *timeParentView() const { return timeParentView_; }
    // Timeline answers: an item placed on a row goes to the engine and its
    // panels open; a selected item opens its panels.
    void addItemViewFinish(VRXtimeImageView *view, const QString &viewID) override;
    bool answersSelectItemView() const override { return true; }
    void selectItemView_andDataInfo(VRXtimeImageView *view, std::shared_ptr<VRXtimeAxisDataInfo> record) override;
    // Re-timing, transitions, removals and the playhead reach the engine
    // through these; none does anything while a project loads or an item
    // is being added.
    void timeAxisViewDataChanged(VRXtimeAxisView *row) override;
    void timeAxisViewDidAddTransition(VRXtimeImageView *view) override;
    bool answersTimeAxisViewWillDeleteTransfer() const override { return true; }
    void timeAxisViewWillDeleteTransfer(VRXtimeImageView *view) override;
    void VRXDeleteTimeImageViewClick(VRXtimeAxisView *row, std::shared_ptr<VRXtimeAxisDataInfo> record) override;
    void timeAxisViewDidDelItem(VRXtimeAxisView *row) override;
    void changeTimeEvent(float seconds) override;
    // The item views of a row, in the row's own order (kTimeVideoData and
    // the other row arrays); empty for an unknown row.
    QList<VRXtimeImageView *> timeRowData(const QString &rowId) const;
    // The delete button, and the list menu's "Remove" / "Remove All" on
    // the media list in front (timeline items stay).
    void deleteItemViewButtonClick();
    void deleteItemViewClick();
    void deleteAllItemViewClick();
    // The window's undo stack; undone steps reach the engine through the
    // answers above.
    void undoButtonClick();
    void recoverButtonClick();
    // Set while a project is cleared and rebuilt: the answers stay quiet
    // and edits do not count as unsaved changes.
    void setIsAddProject(bool loading) { isAddProject_ = loading; }
    bool isAddProject() const { return isAddProject_; }

    // ---- The storyboard (MainControllerStoryboardSync.cpp) ----
    // Rebuilds the storyboard from the main row's item views.
    void reloadTransitionListView(const QList<VRXtimeImageView *> &itemViews);
    // The transition template of `effectID` in transitionData, or null.
    std::shared_ptr<TransitionInfo> getTransitionInfo(int effectID) const;
    void transitionItemViewClick(TransitionListView *storyboard, TransitionItemView *cell) override;
    void exchangeTransitionItemView(TransitionListView *storyboard, int index1, int index2) override;
    void initTransitionListViewPB(QMimeData *data, TransitionItemView *cell) override;
    void transitionDeleteSeleteView(TransitionItemView *cell) override;
    void reloadTransitionItemView(TransitionItemView *cell, VRXtimeImageView *node) override;
    bool transitionItemViewCanAcceptDrap(TransitionItemView *cell) override;
    void updateTransitionItemView(TransitionItemView *cell, const QMimeData *data) override;

    // ---- Modes (MainControllerModes.cpp) ----
    // Edit mode: the timeline editable, the editing tools shown by the
    // current item's kind and the view in front.
    void gotoEditModel();
    // The transition panel for the current item (selecteListView 11).
    void gotoTransitionMode();
    // The handlers of the mode buttons, the view tabs, the transition and
    // settings tabs, the split button and both mute buttons (the clicked
    // one is the sender).
    void editModeButtonClick();
    void previewButtonClick();
    void timeAxisButtonClick();
    void videoTransitionButtonClick();
    void transitionButtonClick();
    void settingsButtonClick();
    void cutButton1Click();
    void timelineAudioCheckViewClick(QObject *sender);
    int selectDataType() const { return selectDataType_; }
    // What the play button plays (the storyboard's transition slot sets 10).
    void setSelecteListView(int code) { selecteListView_ = code; }

    // ---- Export entry (MainControllerExport.cpp) ----
    // The export button: with items in the engine, the export settings
    // dialog; with an empty timeline nothing.
    void saveButtonClick();
    // The export window (made once) with the confirmed settings, shown and
    // exporting.
    void converting();
    ConvertFormController *convertFormController() const { return convertForm_.get(); }
    bool answersConvertFormWindowClose() const override { return true; }
    void convertFormWindowClose(QObject *sender) override;

    // Writes the project to projectName; false when the write failed.
    bool saveCutDeskInfo();
    // Writes the project as it stands to a new file in the application's
    // data folder, "Recovered/<project name or Untitled> <date and time>.QXProj";
    // the project file itself is never written without the user's word. The
    // path written, or "" when the write failed.
    QString saveRecoveryCopy();
    // ---- Project files (MainControllerProject*.cpp) ----
    // Load: checks the whole file first (the project reader, every clip of
    // the video, overlay and audio rows on disk); a broken file gets the
    // alert and changes nothing. A sound file clears the editor and
    // rebuilds it 0.1 s later (openCutDeskInfo). False when it was refused.
    bool getCutDeskInfo(const QString &path);
    void openCutDeskInfo(const QString &path);
    // Files handed over at launch: the first is opened as a project, only
    // when the launcher did not start the editor (application_openFile).
    // application_openFile offers unsaved changes for saving first, then
    // loads the path through the checked load; it always answers true.
    bool application_openFiles(const QStringList &paths);
    bool application_openFile(const QString &path);
    // The open panel of the open command: the chosen path, or "" when it
    // was cancelled. Tests answer it instead of a person.
    using OpenPanelAnswerer = std::function<QString(const QStringList &fileTypes)>;
    static void setOpenPanelAnswerer(OpenPanelAnswerer answerer);

    // Project state.
    QString projectName() const { return projectName_; }
    void setProjectName(const QString &name) { projectName_ = name; }
    bool isProjectSaved() const { return isProjectSaved_; }
    void setIsProjectSaved(bool saved) { isProjectSaved_ = saved; }
    bool isPlayVideo() const { return isPlayVideo_; }
    int selectedButtonIndex() const { return selectedButtonIndex_; }
    int selecteListView() const { return selecteListView_; }
    const QList<VRXButton *> &textButtonData() const { return textButtonData_; }
    std::vector<std::shared_ptr<VideoInfo>> &videosData() { return videosData_; }
    std::vector<std::shared_ptr<ImageInfo>> &imagesData() { return imagesData_; }
    std::vector<std::shared_ptr<VideoInfo>> &audioData() { return audioData_; }
    // The thumbnail folder the set-up created.
    QString thumbnailFolder() const { return thumbnailFolder_; }
    // Whether the timeline set-up ran (0.5 s after awakeFromNib).
    bool isTimeAxisReady() const { return timeAxisReady_; }
    AboutFormController *aboutFormController() const { return aboutForm_; }
    perfencontroller *perfController() const { return perfController_; }
    SettingFormController *settingFormController() const { return settingForm_.get(); }
    updatecheck::UpdateChecker *updateChecker() const { return updater_; }

    // The save panel of the quit and close prompt: the chosen path, or null
    // when it was cancelled. Tests answer it instead of a person.
    using SavePanelAnswerer = std::function<QString(const QString &startFolder)>;
    static void setSavePanelAnswerer(SavePanelAnswerer answerer);

public slots:
    // The quit command: quits when applicationShouldTerminate() agrees.
    void terminate();
    // The quit asked from outside (a logout, a shutdown, SIGTERM): nobody may
    // be there to answer, so nothing is asked; playback stops, unsaved
    // changes are kept in a recovery copy (saveRecoveryCopy) and the
    // application quits, whatever modal loop runs.
    void terminateWithoutAsking();
    void hideApplication();
    void closeMainWindow();
    // Stops the playback controller and returns the transport to stopped.
    void stopPlayVideo();
    // The File menu's project commands. saveClick asks for a file only
    // without a project name; saveAsClick always asks and confirms a
    // replacement; a failed write is reported and keeps the previous name.
    void saveClick();
    void saveAsClick();
    void openProjectClick();

signals:
    // The application is about to quit (tests watch it instead of a quit).
    void willTerminate();
    // The export settings were confirmed; the export starts from here.
    void exportRequested();
    // An entry joined the list of `kind` (mediaimport::Kind); the list
    // views add its cell.
    void mediaAdded(int kind);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class SaveAnswer { Save, DontSave, Cancel };
    void connectActions();
    void setUpSliders();
    void connectPanelActions();
    // An edit changed the project (not while one loads).
    void projectChanged()
    {
        if (!isAddProject_)
            isProjectSaved_ = false;
    }
    void adjustPicture(VRXCustomSlider *slider, VRXTextField *label, int32_t VideoInfo::*field, bool percent);
    void setFade(bool fadeIn);
    void pushRotation();
    void showTransitionLength();
    void showWellColour(const QColor &color);
    void openColourWell();
    void alignOrPlace(QObject *sender, QObject *alignmentButton, int alignment, int column);
    void hideStartControls();
    void setTitlesAndTooltips();
    void initTimeAxis();
    void makeTimeParentView();
    void retimeMainRow(VRXtimeAxisView *row);
    void selectCaptionStyle(const std::shared_ptr<TextInfo> &caption);
    // An edit of the arrangement: the project has unsaved changes (not while
    // a project loads).
    void arrangementChanged();
    // No item left: no current item, no open clip, the video list in front.
    void returnToEmptyTimeline();
    int timeAxisItemCount() const;
    SaveAnswer askToSave();
    // "OK" of the prompt: the panel, the name and the write; false when the
    // panel was cancelled or the write failed (nothing changes then).
    bool saveThroughPanel();
    QString runSavePanel() const;
    // Before another project is opened: the save prompt when there are
    // unsaved changes; false for "Cancel" or a save that did not happen.
    bool offerToSaveBeforeOpening();
    // The write to path as the new project name; on failure the alert
    // naming the file, the previous name kept and the changes unsaved.
    bool saveProjectAs(const QString &path);
    // The project as it stands: the lists, the rows, the export target.
    void collectProject(CutDeskInfo &project) const;
    void releaseVideoAction();
    void openFilesInto(int kind);
    void importChosen(const QStringList &paths, int kind);
    // The kind a path is imported as: by its extension during a drop, else
    // the list being filled.
    int importKindOf(const QString &path) const;
    // Imports the files under the progress sheet: their facts found on the
    // workers first (MediaFactsBatch), then each file's entry, with the
    // decode-failure alert of each file that failed.
    void importFiles(const QStringList &paths, const QList<QByteArray> &bookmarks);
    // One file's entry from what `facts` found; the alert unless `alert`
    // is false (a project open reports all its failures at once).
    void importOne(const QString &path, const QByteArray &bookmark, const MediaFactsBatch &facts,
                   bool alert = true);
    // The lists' helpers.
    static TemplateCatalogues readCatalogues();
    // "<skinPath>/<skinStylePath>/form/<file>".
    static QString formDescriptorPath(const QString &file);
    // A grid list of the scroll area's size answering to this controller.
    VRXViewList *makeGridList(VRXScrollView *area, const QString &viewID,
                              const std::shared_ptr<VRXViewListInfo> &info);
    void transitionTemplateClicked(ImageItemView *cell);
    void captionStyleClicked(ImageItemView *cell);
    static QImage applicationImage(const QString &name);
    void putMediaListInFront(int kind);
    void showListTab(int kind);
    void setPlayheadTime(float seconds);
    void showPlayingState();
    void addMediaCell(int kind);
    void showFilledBackground(TableView *list);
    bool isStoryboardInFront() const;
    // backView1 over the whole window while a project is rebuilt.
    void showBackdrop();
    void showDeleteItemViewButton();
    int engineItemCount() const;
    // The main row's item views in time order (the storyboard's cells).
    QList<VRXtimeImageView *> mainRowItems() const;
    void giveMainWindowFocus();
    void showCropThumbnail();
    // The progress sheet over the main window, titled for what it waits on.
    void beginProgress(int steps, const QString &title = QString());
    // The session's probes (made at first use), handed to every engine
    // bridge of the timeline.
    const std::shared_ptr<MediaProbeCache> &probeCache();
    // Shows `done` of `total` on the sheet's whole range.
    void setProgress(int done, int total);
    void endProgress();

    SuiteLaunchArguments arguments_;
    MainWindow w_;
    QString projectName_;
    bool isProjectSaved_ = true;
    bool isPlayVideo_ = false;
    bool timeAxisReady_ = false;
    // A project loaded before the timeline was wired; rebuilt by initTimeAxis.
    QString pendingRebuildPath_;
    bool quitting_ = false;
    bool isCheckPathExtension_ = false;
    int selectedButtonIndex_ = 0;
    int selecteListView_ = 0;
    QList<VRXButton *> textButtonData_;
    std::vector<std::shared_ptr<VideoInfo>> videosData_;
    std::vector<std::shared_ptr<ImageInfo>> imagesData_;
    std::vector<std::shared_ptr<VideoInfo>> audioData_;
    QString thumbnailFolder_;
    AboutFormController *aboutForm_ = nullptr;
    perfencontroller *perfController_ = nullptr;
    std::unique_ptr<SettingFormController> settingForm_;
    std::unique_ptr<ConvertFormController> convertForm_;
    std::unique_ptr<PlayVideo> timeAxisAction_;
    // Every probe of this session, shared with the engine bridge: a file
    // is probed again only when it changed.
    std::shared_ptr<MediaProbeCache> probeCache_;
    std::shared_ptr<AudioInfo> audioInfo_;
    std::shared_ptr<VideoInfo> videoInfo_;
    std::shared_ptr<VRXtimeAxisDataInfo> dataInfo_;
    std::weak_ptr<EffectInfo> currentEffectInfo_;
    bool isPreviewVideo_ = false;
    // The lists, each owned by its scroll view (the media lists not shown
    // by the controller).
    VRXViewList *effectViewList_ = nullptr;
    TableView *videoTableView_ = nullptr, *audioTableView_ = nullptr, *imageTableView_ = nullptr;
    VRXViewList *transitionTableView_ = nullptr, *TextTableView_ = nullptr, *TextTableView2_ = nullptr;
    VRXViewList *effectTableView_ = nullptr;
    TransitionListView *transitionListView_ = nullptr;
    std::shared_ptr<ItemDefaultInfo> videoDefaultInfo_, audioDefaultInfo_, imageDefaultInfo_;
    std::shared_ptr<VRXViewListInfo> transitionDefaultInfo_, TextDefaultInfo_, TextDefaultInfo2_;
    std::shared_ptr<VRXViewListInfo> effectDefaultInfo_, effectViewDefaultInfo_;
    std::shared_ptr<TransitionViewInfo> transitionViewInfo_;
    std::vector<std::shared_ptr<TransitionInfo>> transitionData_;
    std::vector<std::shared_ptr<TextInfo>> textsData_;
    std::shared_ptr<TextInfo> textInfo_;
    VRXtimeParentView *timeParentView_ = nullptr;  // owned by timeScrollView
    bool isAddVideoToTimeAxis_ = false;
    int selectDataType_ = 0;
    std::unique_ptr<PlayVideoAction> videoAction_;
    QPointer<QWidget> currentTimeItemView_;
    bool isPlayTableViewItemMedia_ = false;
    bool playerDisable_ = false;
    bool isAddProject_ = false;
    // Set from the start to the end of a rebuild (openCutDeskInfo), which
    // handles events while its files are probed: no second load meanwhile.
    bool isRebuildingProject_ = false;
    // The items the engine refused while a project was rebuilt, by row id
    // (each addition counted, whatever object it shares with others).
    QHash<QString, int> refusedInRebuild_;
    struct LoadedProject;
    std::shared_ptr<LoadedProject> loadedProject_;
    bool isAddItemViewToTransitionListView_ = false;
    // Set while the delete button runs: a nested delete returns at once.
    bool isDeletingItemView_ = false;
    int timeAxisStep_ = 0;
    float playheadTime_ = 0;
    updatecheck::UpdateChecker *updater_ = nullptr;
    quint64 skinObserver_ = 0;
};
