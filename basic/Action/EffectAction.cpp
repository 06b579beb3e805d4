/*
 * Copies the selected node's effect record into the panel's controls and puts either the record's
 * special effect or the controls back to neutral. The outlet names must match the registered ones
 * letter for letter, as in "sldConstrast": a control that is not found is skipped without a
 * message.
 */
#include "EffectAction.h"

#include "EditPanelControls.h"
#include "EditPanelHooks.h"
#include "VRXCustomComponent.h"

using editpanels::control;
using editpanels::quietly;

void EffectAction::refreshEffectWindow()
{
    const NodeInfoPtr node = editpanels::selectedNode();
    if (!node || !node->effectSettingInfo())
        return;
    const EffectSettingInfo &effect = *node->effectSettingInfo();
    quietly(control<VRXSlider>("sldBrightness"), [&](VRXSlider *s) { s->setValue(effect.brightness()); });
    quietly(control<VRXSlider>("sldConstrast"), [&](VRXSlider *s) { s->setValue(effect.contrast()); });
    quietly(control<VRXSlider>("sldSaturation"), [&](VRXSlider *s) { s->setValue(effect.saturation()); });
    if (VRXRadioGroup *group = control<VRXRadioGroup>("rbtSpecialEffect"))
        group->selectCellAtIndex(effect.effectModel());
    quietly(control<VRXCheckBox>("cbVerticalFlip"), [&](VRXCheckBox *b) { b->setChecked(effect.rotateFlipY() != 0); });
    quietly(control<VRXCheckBox>("cbHorizontalFlip"),
            [&](VRXCheckBox *b) { b->setChecked(effect.rotateFlipX() != 0); });
    EditPanelHooks::shared().push(node);
}

// Changes the record and the preview; the radio group keeps showing its earlier choice.
void EffectAction::specialEffectReset()
{
    const NodeInfoPtr node = editpanels::selectedNode();
    if (!node || !node->effectSettingInfo())
        return;
    node->effectSettingInfo()->setEffectModel(0);
    EditPanelHooks::shared().push(node);
}

// Signals are blocked, so the node's record keeps its old values and nothing is pushed to the
// preview; a caller wanting those changed must do it separately.
void EffectAction::effectReset()
{
    for (const char *outlet : {"sldBrightness", "sldConstrast", "sldSaturation"})
        quietly(control<VRXSlider>(outlet), [](VRXSlider *s) { s->setValue(0); });
    for (const char *outlet : {"cbHorizontalFlip", "cbVerticalFlip"})
        quietly(control<VRXCheckBox>(outlet), [](VRXCheckBox *b) { b->setChecked(false); });
}
