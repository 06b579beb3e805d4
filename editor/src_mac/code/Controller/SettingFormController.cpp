/*
 * Runs the export settings dialog: builds its window, fills it from the chosen profile and the
 * export target, and writes the user's choices back on OK. awakeFromNib does the one-time setup,
 * and showWindowModal calls it if there is no layout yet. A profile pick flows through showProfile
 * into profileInfo_ and from there into the codec boxes, whose entries are read back only in
 * settingOk. Each way of closing ends in the window's close event, where windowShouldClose settles
 * isDone_ and tells the delegate. Output path, bookmark and file name reach saveInfo_ only on OK.
 */
#include "SettingFormController.h"

#include "ComboboxItemInfo.h"
#include "LoadSkinAction.h"
#include "NotificationCenter.h"
#include "SaveInfo.h"
#include "SettingFormAction.h"
#include "SettingKeys.h"
#include "SettingWindowLayout.h"
#include "StdFolders.h"
#include "UIAction.h"
#include "UIRegistries.h"
#include "VRXCheckBox.h"
#include "VRXImageView.h"
#include "VRXTextButton.h"
#include "VRXTextField.h"
#include "VRXWindow.h"

#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QFileDialog>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

struct SplitRow {
    const char *label;
    int minutes;
};
// The minutes become the export target's splitTime. "No Split" must stay first, because
// showWindowModal falls back to index 0 when no row matches.
constexpr SplitRow kSplitRows[] = {
    {"No Split", 0},   {"10 Minute", 10}, {"20 Minute", 20}, {"30 Minute", 30},
    {"40 Minute", 40}, {"45 Minute", 45}, {"50 Minute", 50}, {"60 Minute", 60},
};

// One name for refreshComboBox, the selection callback and showWindowModal, which all have to
// reach the same table.
const QString kSplitTable = QStringLiteral("winSet.cmbSplit");

// Given to the window system before the dialog closes on OK.
constexpr std::chrono::microseconds kSettingCloseSettle{500};

}  // namespace

SettingFormController::SettingFormController() = default;

SettingFormController::~SettingFormController()
{
    // The registered skin callback captures this, so it has to go before the object does.
    notifications::NotificationCenter::defaultCenter().removeObserver(this);
    if (c_ && c_->winSet) {
        // A visible window has not been through windowShouldClose, which otherwise clears this
        // flag. The filter is removed before the delete so that the dying window sends no more
        // events to this object.
        if (c_->winSet->isVisible())
            UIAction::unSendMainFormEvent = false;
        c_->winSet->removeEventFilter(this);
        delete c_->winSet.data();
    }
}

// These accessors give null until awakeFromNib has built the layout.
VRXWindow *SettingFormController::window() const { return c_ ? c_->winSet.data() : nullptr; }
VRXProfileButton *SettingFormController::profileButton() const { return c_ ? c_->profileButton.data() : nullptr; }
VRXVirtualComboBox *SettingFormController::cmbSplit() const { return c_ ? c_->cmbSplit.data() : nullptr; }
VRXTextField *SettingFormController::movieName() const { return c_ ? c_->movieName.data() : nullptr; }
VRXTextField *SettingFormController::savePath() const { return c_ ? c_->savePath.data() : nullptr; }
VRXTextButton *SettingFormController::btOK() const { return c_ ? c_->btOK.data() : nullptr; }
VRXTextButton *SettingFormController::btCancel() const { return c_ ? c_->btCancel.data() : nullptr; }
VRXTextButton *SettingFormController::btDefault() const { return c_ ? c_->btDefault.data() : nullptr; }
VRXTextButton *SettingFormController::openPathButton() const { return c_ ? c_->openPathButton.data() : nullptr; }

void SettingFormController::awakeFromNib()
{
    c_ = std::make_unique<SettingWindowLayout>();
    c_->build(kLayoutRows);
    // The filter is how a close by the title bar, by Cancel or by OK reaches windowShouldClose.
    c_->winSet->installEventFilter(this);
    connect(c_->btOK, &QAbstractButton::clicked, this, [this] { settingOk(); });
    connect(c_->btCancel, &QAbstractButton::clicked, this, [this] { settingCancel(); });
    connect(c_->btDefault, &QAbstractButton::clicked, this, [this] { settingDefault(); });
    connect(c_->openPathButton, &QAbstractButton::clicked, this, [this] { openPathButtonClick(); });
    c_->cmbSplit->setDelegate(this);
    for (int i = 0; i < 8; ++i)
        c_->codecBox(i)->setDelegate(this);

    // Must precede initProfile: SettingFormAction finds the codec boxes through this registry and
    // skips those it does not find.
    registerAllComponent();
    UIAction::setClearBG(c_->winSet, c_->winSetBackground);
    applySkin();
    notifications::NotificationCenter::defaultCenter().addObserver(
        this, VRXSkinDidChange, [this](const notifications::Notification &) { skinDidChange(); });

    // An export target handed in before (an opened project's) is kept.
    if (!saveInfo_) {
        saveInfo_ = std::make_shared<SaveInfo>();
        saveInfo_->outputPath = UIAction::kDefOutputPath;
    }
    // Must exist before initProfile runs: initProfileSettingInfo returns early without it, and
    // showProfile dereferences it.
    profileInfo_ = std::make_shared<ProfileSettingInfo>();
    initProfile();
    refreshComboBox();
}

void SettingFormController::registerAllComponent()
{
    UIComponentDB &registry = UIComponentDB::getInstance();
    registry.registerComponent(kFormName, c_->winSet);
    for (int i = 0; i < 8; ++i)
        registry.registerComponent(kFormName, c_->codecBox(i));
    registry.registerComponent(kFormName, c_->cbAppleToAll);
    registry.registerComponent(kFormName, c_->cmbFormat);
}

void SettingFormController::applySkin()
{
    // The skin is loaded first, because the split box then copies the look that the audio encoder
    // box has received.
    LoadSkinAction::loadFormXmlInfo(c_->winSet);
    // The skin names no split box: it reads like the codec boxes beside it.
    c_->cmbSplit->takeLookOf(*c_->cmbAudioEncoder);
    skinIsChange_ = false;
}

void SettingFormController::initProfile()
{
    VRXProfileButton *picker = c_->profileButton;
    picker->setProfilePath(QStringLiteral("%1/profile/").arg(UIAction::resourceFolder()),
                           QStringLiteral("%1/%2/").arg(UIAction::skinPath, UIAction::skinStylePath),
                           stdfolders::applicationDataFolder());
    picker->setProfileDelegate(this);
    picker->setIsShowTitle(true);
    picker->setBezelStyle(2);
    picker->setBordered(false);
    picker->setButtonType(5);
    // The borderless title reads like the labels beside it.
    picker->setFont(c_->labFormat->font());
    picker->setTitleColor(c_->labFormat->palette().color(QPalette::Text));

    if (UIAction::kProfileName.isEmpty())
        UIAction::kProfileName = kDefaultProfile;
    // A name no profile bears (removed, renamed or malformed) falls back as
    // the empty name does, else to the first profile, so the dialog never
    // starts without settings.
    if (!picker->getProfileByName(UIAction::kProfileName)) {
        if (picker->getProfileByName(kDefaultProfile))
            UIAction::kProfileName = kDefaultProfile;
        else if (!picker->profiles().empty())
            UIAction::kProfileName = picker->profiles().front()->DisplayName;
    }
    // From here on the name is settled. If the picker has no profiles at all, the lookup gives
    // null and showProfile shows empty tables.
    picker->setSelProfileByName(UIAction::kProfileName);
    profileDataInfo_ = picker->getProfileByName(UIAction::kProfileName);
    showProfile(profileDataInfo_.get());
}

// The order matters: the settings are taken from the profile, then the tables are built, and only
// then can the display look up each setting in its table. A null profile leaves the settings
// unchanged and empties the tables.
void SettingFormController::showProfile(const VRXProfileDataInfo *profile)
{
    initProfileSettingInfo(profile);
    SettingFormAction action;
    action.refreshSettingComboBox(profile);
    action.displayWithProfileSettingInfo(*profileInfo_);
}

// A pick takes effect at once: it changes the remembered name and profileInfo_ without waiting for
// OK.
void SettingFormController::OnProfileSelect(const std::shared_ptr<const VRXProfileDataInfo> &profile)
{
    profileDataInfo_ = profile;
    if (profile)
        UIAction::kProfileName = profile->DisplayName;
    showProfile(profile.get());
}

void SettingFormController::initProfileSettingInfo(const VRXProfileDataInfo *profile)
{
    if (profile == nullptr || !profileInfo_)
        return;
    profileInfo_->profileName = profile->DisplayName;
    profileInfo_->format = profile->Format;
    profileInfo_->extName = profile->ExtName;
    profileInfo_->type = profile->type;
    profileInfo_->device = profile->Device;
    for (const settingkeys::Key &key : settingkeys::kKeys) {
        const VRXProfileSub *sub = profile->sub(QString::fromLatin1(key.key));
        // A key that the profile lacks keeps the value it had, for instance from the profile
        // chosen before.
        if (sub == nullptr)
            continue;
        // The default is an index into the values, not a value: with "64", "128", "192" and a
        // default of 1, the setting becomes "128".
        const QStringList values = sub->values();
        // The reader refuses a default past the values; never index past
        // them all the same.
        if (sub->DefaultValue >= 0 && sub->DefaultValue < values.size())
            settingkeys::setSetting(*profileInfo_, key, values[sub->DefaultValue].trimmed());
    }
    // Only logged; the profile stays in use.
    if (profile->sub(QStringLiteral("ab")) == nullptr)
        qWarning("listValueData is nil");
}

void SettingFormController::refreshComboBox()
{
    auto table = std::make_shared<InfoTable>();
    for (const SplitRow &row : kSplitRows)
        table->addInfo(std::make_shared<ComboboxItemInfo>(QString::fromLatin1(row.label), row.minutes));
    UIInfoDB::getInstance().addTable(kSplitTable, nullptr);
    UIInfoDB::getInstance().addTable(kSplitTable, table);
}

// This object is the delegate of the codec boxes too, but only the split box is handled here. Its
// choice goes into splitTime immediately, while the codec boxes wait for settingFinish.
void SettingFormController::virtualComboBoxSelectionDidChange(const notifications::Notification &notification)
{
    if (!c_ || notification.objectPointer() != c_->cmbSplit.data() || !saveInfo_)
        return;
    const InfoTablePtr table = UIInfoDB::getInstance().getTable(kSplitTable);
    if (!table)
        return;
    const auto entry = std::dynamic_pointer_cast<ComboboxItemInfo>(
        table->getInfoByIndex(c_->cmbSplit->indexOfSelectedItem()));
    // The type is checked before the cast, since getValue gives an untyped pointer.
    if (entry && entry->valueType() == ComboboxItemInfo::Int && entry->getValue() != nullptr)
        saveInfo_->splitTime = *static_cast<const int *>(entry->getValue());
}

void SettingFormController::showWindowModal(QObject *sender)
{
    (void)sender;
    if (!c_)
        awakeFromNib();
    // A skin change while the dialog was not in use is caught up here, before the window appears.
    if (skinIsChange_)
        applySkin();
    UIAction::creatOutputDirectory(UIAction::kDefOutputPath);
    c_->winSet->show();
    c_->winSet->raise();
    // Stays set while the dialog is open; windowShouldClose clears it, or the destructor if the
    // window is still visible.
    UIAction::unSendMainFormEvent = true;
    isDone_ = false;

    c_->savePath->setText(saveInfo_->outputPath);
    // The bookmark is held apart until OK, so that a folder chosen and then cancelled does not
    // alter the export target.
    pTmpOutputBM_ = saveInfo_->outputPathBM;
    if (saveInfo_->fileName.isEmpty())
        saveInfo_->fileName = kDefaultFileName;
    c_->movieName->setText(saveInfo_->fileName);

    for (int i = 0; i < 8; ++i) {
        VRXVirtualComboBox *box = c_->codecBox(i);
        // A list of up to kShowAllRows entries opens with exactly that many rows. An empty or
        // longer one gets kLayoutRows.
        const int count = box->numberOfItems();
        box->setNumberOfVisibleItems(count > 0 && count <= kShowAllRows ? count : kLayoutRows);
    }

    c_->cmbSplit->reloadData();
    const InfoTablePtr split = UIInfoDB::getInstance().getTable(kSplitTable);
    // The fraction is cut off because the table holds whole minutes: 20.7 looks up "20" and
    // selects "20 Minute". A stored 15 matches no row and shows "No Split", as does a value that
    // is not finite.
    const double minutes = std::isfinite(saveInfo_->splitTime) ? std::trunc(saveInfo_->splitTime) : 0;
    const int index = split ? split->getInfoIndex(QString::number(static_cast<qint64>(minutes))) : -1;
    c_->cmbSplit->selectItemAtIndex(index < 0 ? 0 : index);
}

void SettingFormController::openPathButtonClick()
{
    // The chosen folder goes only into the text field; settingOk reads it from there, together
    // with anything typed by hand.
    const QString path = openPaths({QString()});
    if (!path.isEmpty() && c_)
        c_->savePath->setText(path);
}

QString SettingFormController::openPaths(const QStringList &allowedTypes)
{
    (void)allowedTypes;  // folders only
    // Starts from the saved output path, not from what the text field shows. A chooser_, if set,
    // takes the place of the system dialog.
    const QString start = saveInfo_ ? saveInfo_->outputPath : QString();
    const QString chosen = chooser_ ? chooser_(start)
                                    : QFileDialog::getExistingDirectory(window(), QString(), start,
                                                                        QFileDialog::ShowDirsOnly);
    // A cancelled choice returns before the pending bookmark is touched.
    if (chosen.isEmpty())
        return {};
    // Folder bookmarks are always empty on this platform.
    pTmpOutputBM_ = QByteArray();
    return chosen;
}

void SettingFormController::settingOk()
{
    if (!c_ || !saveInfo_)
        return;
    // The codec boxes are read into profileInfo_ before it is handed to saveInfo_ below.
    SettingFormAction().settingFinish(*profileInfo_);

    QString path = c_->savePath->text().trimmed();
    // An empty field falls back to the default path and leaves it alone; a path that was entered
    // becomes the new default for later exports.
    if (path.isEmpty()) {
        path = UIAction::kDefOutputPath;
    } else {
        UIAction::kDefOutputPath = path;
        UIAction::kOutputPathBM = pTmpOutputBM_;
    }
    saveInfo_->outputPathBM = pTmpOutputBM_;
    saveInfo_->outputPath = path;
    saveInfo_->profileInfo = profileInfo_;
    if (!QDir(path).exists())
        QDir().mkpath(path);

    const QString name = c_->movieName->text().trimmed();
    saveInfo_->fileName = name.isEmpty() ? kDefaultFileName : name;

    isDone_ = true;
    std::this_thread::sleep_for(kSettingCloseSettle);
    // close() delivers its event before it returns, so windowShouldClose runs inside the call. The
    // flag has to be up for just that time: without it isDone_ would be reset and OK would look
    // like Cancel.
    closingByOk_ = true;
    c_->winSet->close();
    closingByOk_ = false;
}

void SettingFormController::settingCancel()
{
    // Writes nothing back, but undoes nothing either: the settings of a profile picked in the
    // meantime stay in profileInfo_.
    isDone_ = false;
    if (c_ && c_->winSet)
        c_->winSet->close();
}

void SettingFormController::settingDefault()
{
    // Only the boxes change; the settings follow when OK reads them.
    SettingFormAction().displayWithProfile(profileDataInfo_.get());
}

bool SettingFormController::windowShouldClose(VRXWindow *window)
{
    (void)window;
    // Only OK closes with isDone set.
    if (!closingByOk_)
        isDone_ = false;
    // The delegate is called after isDone_ has been settled, so it can tell OK from any other
    // close, and before the flag below is cleared.
    SettingFormControllerDelegate *delegate = delegate_.get();
    if (delegate != nullptr && delegate->answersSettingWindowClose())
        delegate->settingWindowClose(nullptr);
    UIAction::unSendMainFormEvent = false;
    return true;
}

bool SettingFormController::eventFilter(QObject *watched, QEvent *event)
{
    if (c_ && watched == c_->winSet.data() && event->type() == QEvent::Close) {
        if (windowShouldClose(c_->winSet))
            event->accept();
        // False lets the window handle its own close event; true would swallow it and the window
        // would stay open.
        return false;
    }
    return QObject::eventFilter(watched, event);
}
