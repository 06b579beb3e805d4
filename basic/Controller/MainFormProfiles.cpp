// MainFormController: the output profile of each file. The picker's choice
// goes to new files and to the selected file, the merge box copies the
// selected file's settings to every file, and the settings button opens
// the dialog that edits the selected file's codec settings.
#include "MainFormController.h"

#include "KstMainWindow.h"
#include "ProfileSettingFields.h"
#include "SaveInfo.h"
#include "SettingFormController.h"
#include "UIAction.h"
#include "VRXCustomComponent.h"

void MainFormController::wireProfiles()
{
    // The merge box keeps its on state: a button that toggles.
    w_->cbMergefile->setCheckable(true);
    connect(w_->cbMergefile, &QAbstractButton::clicked, this, [this] { setMergeAll(w_->cbMergefile); });
}

QString MainFormController::startProfileName(const VRXProfileButton &picker, const QString &stored)
{
    if (picker.getProfileByName(stored))
        return stored;
    static const QString kDefaultProfile = QStringLiteral("MPEG-4 AVC");
    if (picker.getProfileByName(kDefaultProfile))
        return kDefaultProfile;
    return picker.profiles().empty() ? QString() : picker.profiles().front()->DisplayName;
}

void MainFormController::initProfileSettingInfo(const NodeInfoPtr &node, const VRXProfileDataInfo *profile)
{
    if (!node || !profile)
        return;
    if (node->curProfileSetting() && node->curProfileSetting()->profileName == profile->DisplayName)
        return;  // keeps the settings edited in the dialog
    node->setCurProfileSetting(profilefields::defaultSettings(*profile));
}

void MainFormController::mainFormDidAddNewNode(const NodeInfoPtr &node)
{
    const VRXProfileButton &picker = *w_->btProfile;
    initProfileSettingInfo(node, picker.getProfileByName(picker.getSelProfileName()).get());
}

void MainFormController::OnProfileSelect(const std::shared_ptr<const VRXProfileDataInfo> &profile)
{
    if (!profile)
        return;
    UIAction::kProfileName = profile->DisplayName;
    const NodeInfoPtr node = selectedNode();
    if (!node)
        return;
    initProfileSettingInfo(node, profile.get());
    if (w_->cbMergefile->isChecked())
        setMergeAll(w_->cbMergefile);
    // The tree's destination names carry the profiles' extensions.
    w_->otlvMain->reloadDataKeepingSelection();
    refreshPropertiesTable();
}

void MainFormController::setMergeAll(QObject *)
{
    if (!w_->cbMergefile->isChecked())
        return;
    profilefields::copyToEveryFile(selectedNode());
    w_->otlvMain->reloadDataKeepingSelection();
}
