// MainController: construction, the one-time set-up of the main window and
// the skin change.
#include "MainController.h"

#include "PlayVideo.h"

#include "CommonClass.h"
#include "HiddenWindowPause.h"
#include "ImageInfo.h"
#include "LoadSkinAction.h"
#include "MediaImportRules.h"
#include "NotificationCenter.h"
#include "PlayVideo.h"
#include "ProductInfo.h"
#include "StdFolders.h"
#include "ThumbnailCache.h"
#include "UIAction.h"
#include "UpdateCheck.h"
#include "VideoInfo.h"
#include "VRXBox.h"
#include "VRXButton.h"
#include "VRXCheckBox.h"
#include "VRXCustomComponent.h"
#include "VRXCustomSlider.h"
#include "VRXPlainWidgets.h"
#include "VRXVideoView.h"
#include "VRXScrollView.h"
#include "VRXTextField.h"
#include "VRXWindow.h"
#include "VRXtimeParentView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>

// The position in the list is the index of a type. The first entry is the literal text "nil", not
// an empty string, and keeps index 0 occupied.
const QStringList MainController::kButtonTypes = {
    QStringLiteral("nil"),
    QStringLiteral("VRXtime_Video_pbtype"),
    QStringLiteral("VRXtime_Audio_pbtype"),
    QStringLiteral("VRXtime_Image_pbtype"),
    QStringLiteral("VRXtime_Tranlation_pbtype"),
    QStringLiteral("VRXtime_Text_pbtype"),
};

namespace {

// Connects a tab or mode button whose selection the controller keeps (made
// checkable by MainFormAction::setSelected). Qt toggles a checkable button
// before it reports the click; that toggle is undone first, so a handler's
// "already selected" test sees the state the person clicked on.
void connectSelectionButton(QAbstractButton *button, MainController *controller, void (MainController::*handler)())
{
    QObject::connect(button, &QAbstractButton::clicked, controller, [button, controller, handler] {
        // Example: a click on an unchecked button makes Qt check it, this unchecks it again, and
        // the handler finds it unchecked as it was before the click. setChecked() does not emit
        // clicked, so the handler is not entered twice.
        if (button->isCheckable())
            button->setChecked(!button->isChecked());
        (controller->*handler)();
    });
}

// The timeline's set-up waits until the window exists and the set-up ended.
constexpr int kInitTimeAxisDelayMs = 500;

// One row of the slider table. The slider is named by a pointer to a MainWindow member, so the
// table can be a compile-time constant; setUpSliders() applies it to the loaded window to reach
// the real widget.
struct SliderSetting {
    VRXCustomSlider *MainWindow::*slider;
    double minimum, maximum, start;
};

// Each row reads minimum, maximum, start. The last one, for example, runs from 1 to 10 and starts
// at 5. A start value has to lie within its own limits.
constexpr SliderSetting kSliders[] = {
    {&MainWindow::audioVolumeSlider, 0, 100, 0}, {&MainWindow::volumeSlider, 0, 100, 0},
    {&MainWindow::fadeInSlider, 0, 10, 0},       {&MainWindow::fadeOutSlider, 0, 10, 0},
    {&MainWindow::brightnessSlider, -100, 100, 0}, {&MainWindow::hueSlider, -100, 100, 0},
    {&MainWindow::saturationSlider, -100, 100, 0}, {&MainWindow::levelSlider, -100, 100, 0},
    {&MainWindow::transitionSlider, 1, 10, 5},
};

}  // namespace

// w_ is loaded in the initialiser list because connectActions() uses its controls at once. The
// forms, the timeline and the playback objects are made later, in awakeFromNib().
MainController::MainController(const SuiteLaunchArguments &arguments, QObject *parent)
    : QObject(parent), arguments_(arguments), w_(MainWindow::load())
{
    connectActions();
}

MainController::~MainController()
{
    // The window's removal from the event loop first, so no close event
    // reaches a half-destroyed controller.
    w_.window->removeEventFilter(this);
    // The timeline goes with the window; it reports to no one meanwhile.
    if (timeParentView_)
        timeParentView_->setDelegte(nullptr);
    // Playback is stopped while videoAction_ still exists; the resets below take it away.
    if (isPlayVideo_)
        stopPlayVideo();
    // The dialogs first: the preferences sheet lives in the main window.
    settingForm_.reset();
    // The playback controller plays into the window's views: it goes first.
    videoAction_.reset();
    timeAxisAction_.reset();
    delete perfController_;
    delete aboutForm_;
    // A box that awakeFromNib() has put into the window is deleted with the window. One still
    // without a parent has no other owner, so it is deleted here; without the test the window's
    // boxes would be destroyed ahead of it.
    for (VRXBox *box : {w_.videoBox, w_.textBox, w_.transitionBox, w_.audioBox, w_.videoABox, w_.effectBox,
                        w_.cropBox})
        if (!box->parent())
            delete box;
    delete w_.progressPanel;
    // Goes last, because the objects released above work with its views. Deleting it also deletes
    // the widgets parented to it.
    delete w_.window;
}

// Wires the window's fixed controls to their handlers, once, from the constructor. The handlers
// can therefore be reached before awakeFromNib() has run, so they must not take for granted what
// is created there.
void MainController::connectActions()
{
    // Menu commands run after the menu (or the assistive technology that
    // pressed the item) is done: some run modal loops.
    const auto queued = Qt::QueuedConnection;
    connect(w_.preferencesMenuItem, &QAction::triggered, this, &MainController::openPreferences, queued);
    connect(w_.aboutMenuItem, &QAction::triggered, this, &MainController::showAboutWindowModal, queued);
    connect(w_.updateMenuItem, &QAction::triggered, this, &MainController::checkForUpdates, queued);
    connect(w_.backMenuItem, &QAction::triggered, this, &MainController::backToMainPage, queued);
    connect(w_.hideMenuItem, &QAction::triggered, this, &MainController::hideApplication, queued);
    connect(w_.quitMenuItem, &QAction::triggered, this, &MainController::terminate, queued);
    connect(w_.closeMenuItem, &QAction::triggered, this, &MainController::closeMainWindow, queued);
    connect(w_.openProjectMenuItem, &QAction::triggered, this, &MainController::openProjectClick, queued);
    connect(w_.saveProjectMenuItem, &QAction::triggered, this, &MainController::saveClick, queued);
    connect(w_.saveAsProjectMenuItem, &QAction::triggered, this, &MainController::saveAsClick, queued);
    connect(w_.helpMenuItem, &QAction::triggered, this, &MainController::openHelpPage, queued);
    connect(w_.supportMenuItem, &QAction::triggered, this, &MainController::openSupportPage, queued);
    connect(w_.playButton, &QAbstractButton::clicked, this, &MainController::playButtonClick);
    connect(w_.pauseButton, &QAbstractButton::clicked, this, &MainController::pauseButtonClick);
    connect(w_.stopButton, &QAbstractButton::clicked, this, &MainController::stopButtonClick);
    // Buttons that show a selection go through connectSelectionButton(), plain push buttons
    // through connect(). A new tab or mode button wired with plain connect() would reach its
    // handler with the check state already flipped.
    connectSelectionButton(w_.videosButton, this, &MainController::videosButtonClick);
    connectSelectionButton(w_.imagesButton, this, &MainController::imagesButtonClick);
    connectSelectionButton(w_.audioButton, this, &MainController::audioButtonClick);
    connectSelectionButton(w_.textsButton, this, &MainController::textsButtonClick);
    connect(w_.zoomInButton, &QAbstractButton::clicked, this, &MainController::zoomInButtonClick);
    connect(w_.zoomOutButton, &QAbstractButton::clicked, this, &MainController::zoomOutButtonClick);
    connect(w_.addEffectButton, &QAbstractButton::clicked, this, &MainController::addEffectButtonClick);
    connect(w_.deleteItemViewButton, &QAbstractButton::clicked, this, &MainController::deleteItemViewButtonClick);
    connect(w_.undoButton, &QAbstractButton::clicked, this, &MainController::undoButtonClick);
    connect(w_.recoverButton, &QAbstractButton::clicked, this, &MainController::recoverButtonClick);
    connect(w_.undoMenuItem, &QAction::triggered, this, &MainController::undoButtonClick);
    connect(w_.redoMenuItem, &QAction::triggered, this, &MainController::recoverButtonClick);
    // The entries are found by their visible text. Renaming one in the menu without changing it
    // here leaves it with no action; entries with other texts are passed over.
    for (QAction *action : w_.listMenu->actions()) {
        if (action->text() == QLatin1String("Remove"))
            connect(action, &QAction::triggered, this, &MainController::deleteItemViewClick);
        else if (action->text() == QLatin1String("Remove All"))
            connect(action, &QAction::triggered, this, &MainController::deleteAllItemViewClick);
    }

    connectSelectionButton(w_.editModeButton, this, &MainController::editModeButtonClick);
    connectSelectionButton(w_.previewButton, this, &MainController::previewButtonClick);
    connectSelectionButton(w_.timeAxisButton, this, &MainController::timeAxisButtonClick);
    connectSelectionButton(w_.videoTransitionButton, this, &MainController::videoTransitionButtonClick);
    connectSelectionButton(w_.transitionButton, this, &MainController::transitionButtonClick);
    connectSelectionButton(w_.settingsButton, this, &MainController::settingsButtonClick);
    connectSelectionButton(w_.settingCropButton, this, &MainController::settingCropButtonClick);
    connectSelectionButton(w_.settingEffectButton, this, &MainController::settingEffectButtonClick);
    connect(w_.cutButton1, &QAbstractButton::clicked, this, &MainController::cutButton1Click);
    connect(w_.saveButton, &QAbstractButton::clicked, this, &MainController::saveButtonClick);
    // The casts give both controls a common pointer type for the list. The lambda passes on which
    // one was clicked, as both share a handler.
    for (QAbstractButton *mute : {static_cast<QAbstractButton *>(w_.audioCheckView), static_cast<QAbstractButton *>(w_.audioCheckView2)})
        connect(mute, &QAbstractButton::clicked, this, [this, mute] { timelineAudioCheckViewClick(mute); });
    // The controller listens to its own signal, so emitting exportRequested starts converting().
    connect(this, &MainController::exportRequested, this, &MainController::converting);
    // Moving and releasing lead to the same handler, so the position at which the slider is let go
    // is handled too, even if no further move is reported.
    connect(w_.timerSlider, &VRXCustomSlider::sliderMoved, this, &MainController::slideChange);
    connect(w_.timerSlider, &VRXCustomSlider::sliderReleased, this, &MainController::slideChange);
    connect(w_.volumeSlider, &VRXCustomSlider::valueChanged, this, &MainController::refleshVolume);
    // From here on close events of the window pass through eventFilter(), which can refuse them.
    // The destructor takes the filter out again.
    w_.window->installEventFilter(this);
    // Every preview starts over at its end: it waits while nobody can see it.
    new HiddenWindowPause(w_.window, {
        [this] { return videoAction_ && videoAction_->isPlayVideo() && !videoAction_->isPause(); },
        [this] { pauseButtonClick(); },
        [this] { resumePausedPreview(); },
    }, this);
    // The session manager's quit asks like any other quit.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // The manager is valid only while the signal is being handled, so the question must be
        // asked and answered right here; a queued connection would come too late. Cancel in the
        // prompt, or a save that does not succeed, cancels the end of the session.
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
            if (!applicationShouldTerminate())
                manager.cancel();
        });
    }
}

// Builds up the editor in a fixed order, and many steps rely on earlier ones: the skin is loaded
// before sizes are read from the views, and the start controls are hidden after the skin has set
// their visibility. Move a step only after checking what it reads and what later steps overwrite.
void MainController::awakeFromNib()
{
    // Without a screen the window keeps the geometry it was loaded with.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {                // 1
        QRect content = MainWindow::kContent;
        // Moving the centre leaves the size alone. The available area excludes the menu bar and
        // the Dock, so the window is centred in the space that is really free.
        content.moveCenter(screen->availableGeometry().center());
        w_.window->setContentGeometry(content);
    }
    w_.window->setDelegate(this);
    for (VRXBox *box : {w_.videoBox, w_.textBox, w_.transitionBox, w_.audioBox, w_.videoABox, w_.effectBox,
                        w_.cropBox}) {                                              // 2
        // setParent() hides a widget, hence the show() that follows. It also makes the window the
        // owner of the box, which the destructor checks before deleting one.
        box->setParent(w_.window->contentView());
        box->show();
    }
    registerAllComponent();                                                          // 3
    UIAction::loadSkinXml();                                                         // 4
    LoadSkinAction::loadFormXmlInfo(w_.window);
    // The observer is in place before announceSkinPath() below, so a skin change posted from then
    // on reaches reloadSkinXml().
    skinObserver_ = notifications::NotificationCenter::defaultCenter().addObserver(   // 5
        this, kVRXSkinChangeNotification,
        [this](const notifications::Notification &n) { reloadSkinXml(n.objectString()); });
    UIAction::announceSkinPath();                                                    // 6
    UIAction::registerComponent(kFormName, w_.window);                               // 7
    UIAction::readInfoFromXml(0);                                                    // 8
    // Counts as unsaved while the set-up is filling in the editor; step 22 turns this round.
    isProjectSaved_ = false;
    w_.productMenu->setTitle(UIAction::kProductName);                                // 9
    w_.aboutMenuItem->setText(QStringLiteral("About ") + UIAction::kProductName);
    w_.hideMenuItem->setText(QStringLiteral("Hide ") + UIAction::kProductName);
    w_.quitMenuItem->setText(QStringLiteral("Quit ") + UIAction::kProductName);
    w_.backMenuItem->setVisible(arguments_.showsBackCommand());                      // 10
    makeTimeParentView();                                                            // 11
    // The timer fires from the event loop, so the objects created further down, such as
    // timeAxisAction_ and settingForm_, are there by then unless one of the steps runs a loop of
    // its own. With this as context, it does not fire after the controller is gone.
    QTimer::singleShot(kInitTimeAxisDelayMs, this, [this] { initTimeAxis(); });      // 12
    initVideoAction();                                                               // 13
    selecteListView_ = 0;                                                            // 14
    videosData_.clear();
    imagesData_.clear();
    audioData_.clear();
    textButtonData_.clear();
    selectedButtonIndex_ = 0;
    // A second PlayVideo object, separate from videoAction_. It holds the timeline's mute state
    // that collectProject() writes into the project.
    timeAxisAction_ = std::make_unique<PlayVideo>();                                 // 15
    // The size is read after the skin has been loaded, because the skin sets the frames of the
    // controls.
    timeAxisAction_->setvideoViewSize(w_.videoView->width(), w_.videoView->height());
    timeAxisAction_->setProbeCache(probeCache());
    w_.timeLabel->setText(QStringLiteral("00:00:00|00:00:00"));                      // 16
    settingForm_ = std::make_unique<SettingFormController>();                       // 17
    settingForm_->setDelegate(this);
    setUpSliders();                                                                  // 18
    w_.stopButton->setEnabled(false);                                                // 19
    // 20: thumbnails go to the user's private temporary folder, never to a
    // fixed folder under /tmp that another user could have made first; a
    // link in the folder's place is refused (no thumbnails then): the cache
    // would be written, and trimmed, wherever it leads.
    const QString privateTemp = stdfolders::privateTemporaryFolder();
    // An empty path means no thumbnails. If there is no private temporary folder it stays empty,
    // and both the creation and the trimming below are skipped.
    thumbnailFolder_ = privateTemp.isEmpty() ? QString() : privateTemp + QStringLiteral("/cutDesk");
    if (!thumbnailFolder_.isEmpty() &&
        !stdfolders::makePrivateFolder(thumbnailFolder_, stdfolders::WiderRights::Tighten)) {
        qWarning("The thumbnail folder %s is no folder of this user's own; clips get no thumbnails",
                 qPrintable(thumbnailFolder_));
        // Clearing the path also keeps trim() below from deleting anything in a folder that was
        // refused.
        thumbnailFolder_.clear();
    }
    // The folder is a cache of bounded size, not a pile.
    if (!thumbnailFolder_.isEmpty())
        thumbnails::trim(thumbnailFolder_);
    refreshComboBox();                                                               // 21
    // What the set-up has changed so far is not the user's work. As long as this stays true,
    // quitting goes through without the save prompt.
    isProjectSaved_ = true;                                                          // 22
    const std::shared_ptr<ProductInfo> info = CommonClass::readProductInfo();        // 23
    // Owned by the controller through the parent argument, so the destructor need not delete it.
    // Without product information the version passed is an empty string.
    updater_ = new updatecheck::UpdateChecker(info ? info->textOf(info->productVersion()) : QString(),
                                              UIAction::kProductName,
                                              updatecheck::feedAddress(UIAction::resourceFolder()), this);
    // Set ahead of the background check, so the checker can already open a page when a result
    // arrives.
    updater_->setPageOpener(&UIAction::openOnePage);
    if (UIAction::isAutoUpdates)
        updater_->checkInBackground();
    UIAction::unSendMainFormEvent = false;                                           // 24
    initTableView();                                                                 // 25
    w_.scrollView->show();
    initTemplateView();                                                              // 26
    initTransitionListView();
    // Comes after the skin, which sets the start visibility of the controls, and before
    // videosButtonClick() at the end, so that whatever this handler shows is not hidden again.
    hideStartControls();                                                             // 27
    setTitlesAndTooltips();                                                          // 28
    w_.contextTextField->setTextInteractionFlags(Qt::TextEditorInteraction);         // 29
    // Taking the view out and putting it back makes it the last child of the content view, above
    // the boxes added in step 2, and raise() confirms that place. It then waits hidden.
    w_.backView1->setParent(nullptr);                                                // 30
    w_.backView1->setParent(w_.window->contentView());
    w_.backView1->raise();
    w_.backView1->hide();
    w_.videoTransitionScrollView->hide();
    initEffectTemplateView();                                                        // 31
    // Opens the editor on the videos tab by calling the handler directly. No click has toggled the
    // button here, so there is nothing for connectSelectionButton() to undo.
    videosButtonClick();                                                             // 32
}

// Applies the table of limits and start values, then connects the panels.
void MainController::setUpSliders()
{
    for (const SliderSetting &s : kSliders) {
        VRXCustomSlider *slider = w_.*s.slider;
        slider->setMaxValue(s.maximum);
        slider->setMinValue(s.minimum);
        // The value follows both limits, so it is set against the new range and not against the
        // one the slider had before.
        slider->setDoubleValue(s.start);
        slider->setContinuous(true);
        slider->update();
    }
    // Connected after the loop, so what is wired here does not react to the start values. The link
    // from volumeSlider to refleshVolume() is older, made in connectActions(), and is already live
    // during the loop.
    connectPanelActions();
}

void MainController::hideStartControls()
{
    // The boxes shown in step 2 of awakeFromNib() are hidden again here, except cropBox, which is
    // not in the list. A control added to the window that should not be seen at the start belongs
    // in it.
    const QList<QWidget *> hidden = {
        w_.templateScrollView, w_.videoBox,     w_.textBox,          w_.transitionBox,        w_.audioBox,
        w_.videoABox,          w_.effectBox,    w_.pauseButton,      w_.undoButton,           w_.recoverButton,
        w_.settingCropButton,  w_.settingEffectButton, w_.deleteItemViewButton, w_.cutButton1, w_.transitionButton,
        w_.settingsButton,     w_.saveButton,   w_.previewButton,    w_.editModeButton,       w_.audioCheckView2,
    };
    for (QWidget *widget : hidden)
        widget->hide();
}

void MainController::setTitlesAndTooltips()
{
    // The texts of the loaded form are emptied so that they are not drawn over the looks the skin
    // gives these buttons.
    for (VRXButton *b : {w_.videosButton, w_.imagesButton, w_.audioButton, w_.transitionButton, w_.settingsButton,
                         w_.textsButton, w_.textLeftButton, w_.textCenterButton, w_.textRightButton})
        b->setTitle(QString());
    w_.audioCheckView->setTitle(QString());
    w_.audioCheckView2->setTitle(QString());
    // Three buttons each for left, centre and right, in that order, so textCenterButton2 has index
    // 3 + 1 = 4. The list was emptied in step 14 and is filled here.
    textButtonData_ = {w_.textLeftButton1,   w_.textLeftButton2,   w_.textLeftButton3,
                       w_.textCenterButton1, w_.textCenterButton2, w_.textCenterButton3,
                       w_.textRightButton1,  w_.textRightButton2,  w_.textRightButton3};
    for (VRXButton *b : textButtonData_)
        b->setTitle(QString());
    for (VRXButton *b : {w_.settingCropButton, w_.settingEffectButton, w_.textUnderlineButton, w_.previewButton,
                         w_.editModeButton, w_.videoTransitionButton, w_.timeAxisButton})
        b->setTitle(QString());
    const std::pair<VRXButton *, const char *> tips[] = {
        {w_.previewButton, "Switch into Preview Mode"},
        {w_.editModeButton, "Switch into Edit Mode"},
        {w_.videoTransitionButton, "Switch to Storyboard View"},
        {w_.timeAxisButton, "Switch to Timeline View"},
        {w_.deleteItemViewButton, "Remove Selected Clip from Timeline"},
        {w_.transitionButton, "Add Transitions"},
        {w_.cutButton1, "Split"},
        {w_.settingCropButton, "Crop"},
        {w_.settingEffectButton, "Add Effects"},
        {w_.settingsButton, "General"},
        {w_.undoButton, "Undo"},
        {w_.recoverButton, "Redo"},
    };
    // The tips are read as Latin-1, which suits the plain ASCII texts above; a tip with other
    // characters needs a different conversion.
    for (const auto &[b, tip] : tips)
        b->setToolTip(QString::fromLatin1(tip));
    // Must come before setChecked(), which has no effect on a button that is not checkable. The
    // timeline starts as the selected view, matching the storyboard's scroll view that
    // awakeFromNib() hides.
    w_.timeAxisButton->setCheckable(true);
    w_.timeAxisButton->setChecked(true);
}

void MainController::reloadSkinXml(const QString &formName)
{
    // The skin gives each control its frame, looks and start visibility; a
    // change of skin keeps the panels and buttons the editor shows now.
    std::vector<std::pair<QPointer<QWidget>, bool>> hidden;
    // Only the main form is recorded; for other forms the list stays empty and the loop at the end
    // does nothing. isHidden() tells whether the control itself was hidden, so one inside a hidden
    // panel is not recorded as hidden merely because its panel is.
    if (formName == kFormName)
        for (QWidget *control : w_.window->contentView()->findChildren<QWidget *>())
            if (!vrxComponentName(control).isEmpty())
                hidden.emplace_back(control, control->isHidden());
    LoadSkinAction::reskinForm(formName);
    // The pointers are QPointers, so a control destroyed during the reskin reads as null and is
    // skipped.
    for (const auto &[control, wasHidden] : hidden)
        if (control)
            control->setHidden(wasHidden);
}

void MainController::applicationDidFinishLaunching()
{
    // show() comes first, since raising and activating are meant for a window that is on screen.
    // Together they bring it to the front and ask for the keyboard focus.
    w_.window->show();
    w_.window->raise();
    w_.window->activateWindow();
}
