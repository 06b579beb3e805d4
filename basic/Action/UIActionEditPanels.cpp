// UIAction's operations between the edit panels and the selected file's
// records, and the player buttons' enabling. Part of the window library:
// they use the profile button, the player state and the skin.
#include "UIAction.h"

#include "ComboboxItemInfo.h"
#include "CropAction.h"
#include "EditPanelControls.h"
#include "EditPanelHooks.h"
#include "EffectAction.h"
#include "MainFormController.h"
#include "OutlineViewController.h"
#include "UIRegistries.h"
#include "UISkinAction.h"
#include "VRXCustomComponent.h"
#include "VRXProfileButton.h"

using editpanels::control;
using editpanels::quietly;

// Returns the node behind the selected row as a shared pointer, so the caller can keep it beyond a
// change of the list. It is null without a tree, a root or a selection, and also when the row lies
// past the root's children: with 3 children only rows 0 to 2 pass.
NodeInfoPtr editpanels::selectedNode()
{
    const VRXSampleOutlineView *tree = control<VRXSampleOutlineView>("otlvMain");
    const NodeInfoPtr root = OutlineViewController::rootNode();
    const int row = tree ? tree->selectedRow() : -1;
    if (!root || row < 0 || row >= int(root->getChildNode().size()))
        return nullptr;
    const NodeInfoPtr &node = root->getChildNode()[size_t(row)];
    // The row number indexes the root's direct children, while the tree keeps items of its own.
    // Comparing the two pointers rejects a row that shows another object, such as when the list
    // has changed and the tree has not yet followed.
    return node.get() == tree->itemAtRow(row) ? node : nullptr;
}

// Brings the panels in line with a newly selected file: profile button and zoom combo first, then
// the edit controls, then the hooks. Without a selection it returns at once, and the controls keep
// what they showed before.
void UIAction::outlineViewSelectionDidChange()
{
    const NodeInfoPtr node = editpanels::selectedNode();
    if (!node)
        return;
    if (VRXProfileButton *profile = control<VRXProfileButton>("btProfile"); profile && node->curProfileSetting())
        profile->setSelProfileByName(node->curProfileSetting()->profileName);
    const InfoTablePtr zooms = UIInfoDB::getInstance().getTable(CropAction::kZoomTable);
    // The stored zoom number is turned into text because the table is searched by a text key: a
    // zoom of 2 is looked up as "2", and the position found becomes the combo's selection.
    if (VRXCombobox *zoom = control<VRXCombobox>("cmbZoom"); zoom && zooms && node->cropSettingInfo())
        zoom->selectItemAtIndex(zooms->getInfoIndex(QString::number(node->cropSettingInfo()->zoom())));
    refreshEditWindow();
    EditPanelHooks::shared().refreshAll();
    EditPanelHooks::shared().reload();
}

// Carries values from the selected file's records to the controls, the opposite way to
// saveEditToNodeInfoFile(). Crop and effect are left to their own actions; the trim controls are
// set here.
void UIAction::refreshEditWindow()
{
    const NodeInfoPtr node = editpanels::selectedNode();
    if (!node)
        return;
    CropAction().refreshCropWindow();
    EffectAction().refreshEffectWindow();
    VRXPlaySlider *slider = control<VRXPlaySlider>("playProgressSlider");
    VRXTrimBotton *start = control<VRXTrimBotton>("btTrimLeft");
    VRXTrimBotton *end = control<VRXTrimBotton>("btTrimRight");
    if (slider && start && end && node->trimSettingInfo()) {
        const TrimSettingInfo &trim = *node->trimSettingInfo();
        // The slider gets this clip's total time as its maximum before the handles are tied to it
        // and given their times.
        quietly(slider, [&](VRXPlaySlider *s) { s->setMaximum(trim.totalTime()); });
        VRXTextField *length = control<VRXTextField>("txfldTrimEncoding");
        // Each handle is given the other one as its partner, with the shared length field and its
        // own text field and stepper. Both are tied to the slider before either receives a value.
        end->initWithSlider(slider, VRXTrimBotton::EndHandle, start, length, control<VRXTextField>("txfldTrimEnd"),
                            control<VRXStepper>("stpTrimEnd"));
        start->initWithSlider(slider, VRXTrimBotton::StartHandle, end, length,
                              control<VRXTextField>("txfldTrimStart"), control<VRXStepper>("stpTrimStart"));
        start->setIntValue(trim.startTime());
        // An end time of 0 counts as not set, so the end handle stays where initWithSlider() left
        // it. With a start of 5 and an end of 0, only the start handle is moved.
        if (trim.endTime() != 0)
            end->setIntValue(trim.endTime());
    }
    EditPanelHooks::shared().refreshAll();
}

// Copies the controls' values into the given node, which need not be the selected one: the caller
// must make sure that the panels show this node's values. A record the node lacks is skipped, and
// a missing slider, combo or handle leaves its stored value alone.
void UIAction::saveEditToNodeInfoFile(const NodeInfoPtr &node)
{
    if (!node)
        return;
    if (const std::shared_ptr<EffectSettingInfo> &effect = node->effectSettingInfo()) {
        if (const VRXSlider *s = control<VRXSlider>("sldBrightness"))
            effect->setBrightness(s->value());
        if (const VRXSlider *s = control<VRXSlider>("sldConstrast"))
            effect->setContrast(s->value());
        if (const VRXSlider *s = control<VRXSlider>("sldSaturation"))
            effect->setSaturation(s->value());
    }
    if (const std::shared_ptr<CropSettingInfo> &crop = node->cropSettingInfo()) {
        auto margin = [](const char *outlet) {
            const VRXTextField *field = control<VRXTextField>(outlet);
            // A missing margin field counts as 0, unlike the other controls here, so its side of
            // the picture is stored as uncropped.
            return field ? CropAction::leadingNumber(field->text()) : 0;
        };
        const int top = margin("txfldCropTop"), bottom = margin("txfldCropBottom");
        const int left = margin("txfldCropLeft"), right = margin("txfldCropRight");
        crop->setY(top);
        // The fields hold margins, but the record holds a rectangle. For a video 480 high with a
        // top of 20 and a bottom of 40, y becomes 20 and the height 480 - 40 - 20 = 420; the width
        // follows in the same way.
        crop->setH(crop->videoHeight() - bottom - top);
        crop->setX(left);
        crop->setW(crop->videoWidth() - right - left);
        const VRXCombobox *zoom = control<VRXCombobox>("cmbZoom");
        const InfoTablePtr zooms = UIInfoDB::getInstance().getTable(CropAction::kZoomTable);
        const auto entry = zoom && zooms ? std::dynamic_pointer_cast<ComboboxItemInfo>(
                                               zooms->getInfoByIndex(zoom->indexOfSelectedItem()))
                                         : nullptr;
        // getValue() is read as an int only after the entry has declared that type, since the cast
        // itself checks nothing. Otherwise the stored zoom stays.
        if (entry && entry->valueType() == ComboboxItemInfo::Int && entry->getValue())
            crop->setZoom(*static_cast<const int *>(entry->getValue()));
    }
    if (const std::shared_ptr<TrimSettingInfo> &trim = node->trimSettingInfo()) {
        if (const VRXTrimBotton *start = control<VRXTrimBotton>("btTrimLeft"))
            trim->setStartTime(start->intValue());
        // The handle's present position is stored even if the record held 0 for "not set", so
        // saving turns that into a definite end time.
        if (const VRXTrimBotton *end = control<VRXTrimBotton>("btTrimRight"))
            trim->setEndTime(end->intValue());
    }
}

void UIAction::refreshCurrentWindowButton()
{
    setButtonStatue(control<QWidget>("btMainPlay"), control<QWidget>("btMainPause"), control<QWidget>("btMainStop"),
                    control<QWidget>("btMainPhoto"));
}

void UIAction::setButtonStatue(QObject *btPlay, QObject *btPause, QObject *btStop, QObject *btPhoto)
{
    // The state comes from MainFormController::isPlaying at the moment of the call, so callers
    // change that flag first. An object that is no widget is passed on as null, and the
    // background, which is not among the parameters, is looked up by name.
    MainFormController::setButtonStatue(MainFormController::isPlaying, qobject_cast<QWidget *>(btPlay),
                                        qobject_cast<QWidget *>(btPause), qobject_cast<QWidget *>(btStop),
                                        qobject_cast<QWidget *>(btPhoto), control<QWidget>("imgvPlayerBackground"));
}

QImage UIAction::getFormImageByComponentName(const QString &name)
{
    return UISkinAction::getFormImageByComponentName(name);
}
