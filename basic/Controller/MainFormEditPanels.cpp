// MainFormController: the edit panels' actions. Each changes its controls,
// stores into the selected file's node, pushes the node to the preview and
// refreshes its properties rows (through EditPanelHooks); with no selected
// file only the controls change.
#include "MainFormController.h"

#include "CropAction.h"
#include "CropTextController.h"
#include "EditPanelControls.h"
#include "EditPanelHooks.h"
#include "EffectAction.h"
#include "KstMainWindow.h"
#include "UIAction.h"
#include "VRXCustomComponent.h"

#include <QSignalBlocker>

using Row = EditPanelHooks::Row;

namespace {

// One shared set of functions, filled by connectEditPanelHooks and emptied by
// disconnectEditPanelHooks; the actions below reach the preview and the properties table through
// it.
EditPanelHooks &hooks()
{
    return EditPanelHooks::shared();
}

// Gives two results: the selected node through the reference and its effect settings as the return
// value. Callers test the return value, which is null both without a selected node and for a node
// that has no effect settings, and then push the node.
std::shared_ptr<EffectSettingInfo> selectedEffect(NodeInfoPtr &node)
{
    node = editpanels::selectedNode();
    return node ? node->effectSettingInfo() : nullptr;
}

// A sender's value as a whole number, fraction dropped; 0 without one.
int senderValue(QObject *sender)
{
    // A null sender fails both casts and so ends at 0.
    if (const auto *slider = qobject_cast<const QAbstractSlider *>(sender))
        return slider->value();
    if (const auto *box = qobject_cast<const QSpinBox *>(sender))
        return box->value();
    return 0;
}

}  // namespace

// Meant to run once: a second run would connect every signal again and each click would act twice.
// Ranges, titles and first selections are set before the connections are made, so setting them up
// does not run the actions below.
void MainFormController::wireEditPanels()
{
    KstMainWindow &w = *w_;
    VRXTrimBotton::setTimeFormatter(&UIAction::timeFormatBySecond);
    // Zero, the middle of the range, is the value effectReset stores for all three colours.
    for (VRXSlider *slider : {w.sldBrightness, w.sldConstrast, w.sldSaturation})
        slider->setRange(-100, 100);
    for (VRXStepper *stepper : {w.stpTrimStart, w.stpTrimEnd})
        stepper->setSingleStep(1);
    // The order of the titles matters, because specialEffectChange stores the cell's index as the
    // effect model: "Gray" is stored as 1, "Old film" as 3. The check on the number of cells keeps
    // the titles from being added twice.
    if (w.rbtSpecialEffect->numberOfCells() == 0)
        for (const char *title : {"No Effect", "Gray", "Emboss", "Old film"})
            w.rbtSpecialEffect->addCell(QString::fromLatin1(title));
    // The list is refreshed and reloaded before item 0 is selected, so that the selection applies
    // to the current items.
    CropAction().refreshZoomComboBox();
    w.cmbZoom->reloadData();
    w.cmbZoom->selectItemAtIndex(0);

    // These two set a trim point to the play position (their face says so).
    w.btMoveStartButton->setToolTip(QStringLiteral("Set the start to the playhead"));
    w.btMoveEndButton->setToolTip(QStringLiteral("Set the end to the playhead"));
    // The colour panel's preview button has no action: it is shown disabled
    // (it stays registered with the form).
    w.btDisplayEffect->setEnabled(false);

    auto click = [this](QAbstractButton *button, void (MainFormController::*action)()) {
        connect(button, &QAbstractButton::clicked, this, action);
    };
    click(w.btTrimReset, &MainFormController::trimReset);
    click(w.btMoveStartButton, &MainFormController::trimButtonGoLeft);
    click(w.btMoveEndButton, &MainFormController::trimButtonGoRight);
    click(w.btPlayAtStartTime, &MainFormController::trimComeLeft);
    click(w.btStartTimeOK, &MainFormController::trimStartButtonClick);
    click(w.btEndTimeOK, &MainFormController::trimEndButtonClick);
    click(w.btCropReset, &MainFormController::cropReset);
    click(w.btSpecialEffectReset, &MainFormController::specialEffectReset);
    click(w.btEffectReset, &MainFormController::effectReset);
    click(w.btRotate, &MainFormController::useRotate);
    // The button and the check box of a flip share one action. A click has already changed the box
    // itself but not the button's box, so toggleFlip sets the box from the node in both cases.
    click(w.btHorizontalFlip, &MainFormController::useHorizontalFlip);
    click(w.cbHorizontalFlip, &MainFormController::useHorizontalFlip);
    click(w.btVerticalFlip, &MainFormController::useVerticalFlip);
    click(w.cbVerticalFlip, &MainFormController::useVerticalFlip);
    connect(w.rbtSpecialEffect, &VRXRadioGroup::action, this, [this] { specialEffectChange(); });

    // Programs set these controls with their signals blocked, so each
    // signal below is a user's change.
    auto valued = [this](auto *control, void (MainFormController::*action)(QObject *)) {
        // The signal carries only the number, so the lambda adds the control that sent it. Taking
        // the signal's class from the control's type lets one helper serve sliders and steppers.
        connect(control, qOverload<int>(&std::remove_pointer_t<decltype(control)>::valueChanged), this,
                [this, control, action] { (this->*action)(control); });
    };
    valued(w.stpTrimStart, &MainFormController::trimStartStepperClick);
    valued(w.stpTrimEnd, &MainFormController::trimEndStepperClick);
    for (VRXStepper *stepper : {w.stpCropTop, w.stpCropBottom, w.stpCropLeft, w.stpCropRight})
        valued(stepper, &MainFormController::cropStepperClick);
    valued(w.sldBrightness, &MainFormController::brightnessChange);
    valued(w.sldConstrast, &MainFormController::constrastChange);
    valued(w.sldSaturation, &MainFormController::saturationChange);
    // A typed start or end time takes effect as its Set button would, on
    // Return and on leaving the field; the trimmed length is computed.
    connect(w.txfldTrimStart, &QLineEdit::editingFinished, this, [this] {
        // Return followed by leaving the field gives this signal twice. The first pass clears the
        // field's modified mark, so the second finds nothing typed and does not seek again.
        if (takeTypedTrimTime(true))
            trimStartButtonClick();
    });
    connect(w.txfldTrimEnd, &QLineEdit::editingFinished, this, [this] {
        if (takeTypedTrimTime(false))
            trimEndButtonClick();
    });
    w.txfldTrimEncoding->setReadOnly(true);
    // textEdited comes from typing and not from setText, so the text that cropStepperClick writes
    // into these fields does not come back here.
    for (VRXTextField *field : {w.txfldCropTop, w.txfldCropBottom, w.txfldCropLeft, w.txfldCropRight})
        connect(field, &QLineEdit::textEdited, this, [field] {
            CropTextController().controlTextDidChange(notifications::Notification(QString(), field));
        });
}

// The common end of the trim actions, called once the handles have moved. It reads both handles
// whichever one changed; the list only chooses the properties rows to refresh before the single
// reload.
void MainFormController::trimPointsMoved(std::initializer_list<EditPanelHooks::Row> changed)
{
    // The node takes the handles' points at once (the save before a
    // selection change or a conversion would store the same), so that the
    // tree's trimmed length follows them.
    const NodeInfoPtr node = selectedNode();
    // A node without trim settings is left alone, but the properties rows are still refreshed from
    // here on.
    if (node && node->trimSettingInfo()) {
        node->trimSettingInfo()->setStartTime(w_->btTrimLeft->intValue());
        node->trimSettingInfo()->setEndTime(w_->btTrimRight->intValue());
        w_->otlvMain->reloadRow(w_->otlvMain->selectedRow());
    }
    for (Row row : changed)
        hooks().row(row);
    hooks().reload();
}

// Both handles are reset before the one store, so the node never holds one new point beside an old
// one.
void MainFormController::trimReset()
{
    w_->btTrimLeft->reSet();
    w_->btTrimRight->reSet();
    trimPointsMoved({Row::StartTime, Row::EndTime});
}

// The node's start is read back from the handle in trimPointsMoved, so what is stored is the point
// the handle accepted, not the play position that was asked for.
void MainFormController::trimButtonGoLeft()
{
    w_->btTrimLeft->setIntValue(w_->playProgressSlider->value());
    trimPointsMoved({Row::StartTime});
}

void MainFormController::trimButtonGoRight()
{
    w_->btTrimRight->setIntValue(w_->playProgressSlider->value());
    trimPointsMoved({Row::EndTime});
}

// Asks only for a seek to the start handle's point; no handle, node or row is changed here.
void MainFormController::trimComeLeft()
{
    seekSoon(w_->btTrimLeft->intValue());
}

// Stepping changes the field alone: the handle and the node keep the old start until
// trimStartButtonClick runs. Since setText clears the field's modified mark, that later call uses
// the stepper's value and does not parse this text.
void MainFormController::trimStartStepperClick(QObject *sender)
{
    w_->txfldTrimStart->setText(UIAction::timeFormatBySecond(senderValue(sender)));
    hooks().row(Row::StartTime);
    hooks().reload();
}

void MainFormController::trimEndStepperClick(QObject *sender)
{
    w_->txfldTrimEnd->setText(UIAction::timeFormatBySecond(senderValue(sender)));
    hooks().row(Row::EndTime);
    hooks().reload();
}

// Moves a typed time into its stepper. True means the stepper now holds it and the caller still
// has to move the handle; false means nothing was typed or the text was refused. Times outside the
// range go to its nearest end: with a range of 0 to 120, a typed 150 becomes 120.
bool MainFormController::takeTypedTrimTime(bool start)
{
    VRXTextField *field = start ? w_->txfldTrimStart : w_->txfldTrimEnd;
    VRXStepper *stepper = start ? w_->stpTrimStart : w_->stpTrimEnd;
    if (!field->isModified())
        return false;
    // Cleared before the text is parsed, so one edit is handled once even if it turns out not to
    // be a time.
    field->setModified(false);
    const int seconds = UIAction::secondsOfTimeText(field->text());
    if (seconds < 0 || !ifHaveFile()) {
        // Not a time: the field shows the stepper's time again.
        field->setText(UIAction::timeFormatBySecond(stepper->value()));
        return false;
    }
    // Within the stepper's range; the handle keeps to its own side after.
    editpanels::quietly(stepper, [&](VRXStepper *s) { s->setValue(std::clamp(seconds, s->minimum(), s->maximum())); });
    return true;
}

// The typed text comes first because everything after it reads the stepper. The result can be
// ignored: with nothing typed, or a refused text, the stepper still holds the time to use. The
// node is stored last, from the moved handle.
void MainFormController::trimStartButtonClick()
{
    takeTypedTrimTime(true);
    w_->btTrimLeft->setIntValue(w_->stpTrimStart->value());
    w_->playProgressSlider->setState(1);
    seekSoon(w_->stpTrimStart->value());
    trimPointsMoved({Row::StartTime});
}

// Works as trimStartButtonClick does, but seeks to the end point, so the preview goes to where the
// cut will fall.
void MainFormController::trimEndButtonClick()
{
    takeTypedTrimTime(false);
    w_->btTrimRight->setIntValue(w_->stpTrimEnd->value());
    w_->playProgressSlider->setState(1);
    seekSoon(w_->stpTrimEnd->value());
    trimPointsMoved({Row::EndTime});
}

void MainFormController::cropReset()
{
    CropAction().cropReset();
    for (Row row : {Row::CropTop, Row::CropBottom, Row::CropRight, Row::CropLeft})
        hooks().row(row);
    hooks().reload();
}

// One action for four steppers: the table pairs each with the field and the properties row of its
// margin, and the sender picks the entry. A fifth margin would need an entry here and a connection
// in wireEditPanels.
void MainFormController::cropStepperClick(QObject *sender)
{
    const std::pair<QObject *, std::pair<VRXTextField *, Row>> margins[] = {
        {w_->stpCropTop, {w_->txfldCropTop, Row::CropTop}},
        {w_->stpCropBottom, {w_->txfldCropBottom, Row::CropBottom}},
        {w_->stpCropLeft, {w_->txfldCropLeft, Row::CropLeft}},
        {w_->stpCropRight, {w_->txfldCropRight, Row::CropRight}},
    };
    for (const auto &[stepper, margin] : margins) {
        if (stepper != sender)
            continue;
        margin.first->setText(QString::number(senderValue(sender)));
        hooks().row(margin.second);
    }
    // Runs after the field has its new text, and for whichever margin moved; the properties table
    // is reloaded once at the end.
    CropAction action;
    action.refreshStepper();
    action.refreshCropPlayer();
    hooks().reload();
}

void MainFormController::specialEffectReset()
{
    w_->rbtSpecialEffect->selectCellAtIndex(0);
    EffectAction().specialEffectReset();
    hooks().row(Row::SpecialEffect);
    hooks().reload();
}

// Stores the index of the chosen cell, so "Emboss" is stored as 2. It also serves resetEditPanels,
// where no user's click comes before it.
void MainFormController::specialEffectChange()
{
    hooks().row(Row::SpecialEffect);
    NodeInfoPtr node;
    if (const auto effect = selectedEffect(node)) {
        effect->setEffectModel(w_->rbtSpecialEffect->selectedIndex());
        hooks().push(node);
    }
    hooks().reload();
}

// Clears the three colours and both flips but neither the rotation nor the special effect: a file
// turned by 90 with brightness 20 keeps the 90. All five values are stored before the one push, so
// the preview gets them together.
void MainFormController::effectReset()
{
    EffectAction().effectReset();
    NodeInfoPtr node;
    if (const auto effect = selectedEffect(node)) {
        effect->setBrightness(0);
        effect->setSaturation(0);
        effect->setContrast(0);
        effect->setRotateFlipX(0);
        effect->setRotateFlipY(0);
        hooks().push(node);
    }
    for (Row row : {Row::HorizontalFlip, Row::VerticalFlip, Row::Brightness, Row::Saturation, Row::Contrast})
        hooks().row(row);
    hooks().reload();
}

void MainFormController::useRotate()
{
    NodeInfoPtr node;
    if (const auto effect = selectedEffect(node)) {
        // Quarter turns that wrap before 360: 0, 90, 180, 270, then 0 again.
        effect->setRotateAngle(effect->rotateAngle() == 270 ? 0 : effect->rotateAngle() + 90);
        hooks().push(node);
    }
    hooks().row(Row::RotateAngle);
    hooks().reload();
}

namespace {

// A flip: the node's flag toggled and its box following it whichever control
// flipped it, a push, the flip's row and a reload.
void toggleFlip(VRXCheckBox *box, Row row, int32_t (EffectSettingInfo::*get)() const,
                void (EffectSettingInfo::*set)(int32_t))
{
    NodeInfoPtr node;
    if (const auto effect = selectedEffect(node)) {
        // Any flag other than 0 counts as flipped, so a stored 0 becomes 1 and everything else
        // becomes 0.
        EffectSettingInfo &e = *effect;
        (e.*set)((e.*get)() == 0 ? 1 : 0);
        // The box is set from the stored flag instead of being inverted, because a click on the
        // box itself has already inverted it.
        editpanels::quietly(box, [&](VRXCheckBox *b) { b->setChecked((e.*get)() != 0); });
        hooks().push(node);
    }
    hooks().row(row);
    hooks().reload();
}

}  // namespace

// Horizontal goes with the X flag and vertical with the Y flag. The box, the row and both member
// pointers have to name the same flip; a mixed set would still compile.
void MainFormController::useHorizontalFlip()
{
    toggleFlip(w_->cbHorizontalFlip, Row::HorizontalFlip, &EffectSettingInfo::rotateFlipX,
               &EffectSettingInfo::setRotateFlipX);
}

void MainFormController::useVerticalFlip()
{
    toggleFlip(w_->cbVerticalFlip, Row::VerticalFlip, &EffectSettingInfo::rotateFlipY,
               &EffectSettingInfo::setRotateFlipY);
}

namespace {

// The colour actions: the row and the reload come before the store.
void colourChange(QObject *sender, Row row, void (EffectSettingInfo::*store)(int32_t))
{
    hooks().row(row);
    hooks().reload();
    NodeInfoPtr node;
    // The slider's number is stored unscaled, so brightness 35 is stored as 35, and each change of
    // value is pushed to the preview on its own.
    if (const auto effect = selectedEffect(node)) {
        (effect.get()->*store)(senderValue(sender));
        hooks().push(node);
    }
}

}  // namespace

void MainFormController::brightnessChange(QObject *sender)
{
    colourChange(sender, Row::Brightness, &EffectSettingInfo::setBrightness);
}

void MainFormController::constrastChange(QObject *sender)
{
    colourChange(sender, Row::Contrast, &EffectSettingInfo::setContrast);
}

void MainFormController::saturationChange(QObject *sender)
{
    colourChange(sender, Row::Saturation, &EffectSettingInfo::setSaturation);
}

void MainFormController::saveEditToNodeInfoFile(const NodeInfoPtr &node)
{
    UIAction::saveEditToNodeInfoFile(node);
}

// Must run when no file is selected, as clearAll arranges by emptying the tree first. With a
// selected file these same actions would write their reset values into its node and push it to the
// preview.
void MainFormController::resetEditPanels()
{
    cropReset();
    effectReset();
    specialEffectChange();
    trimReset();
    // Comes after trimReset so that zero replaces whatever points reSet left. trimPointsMoved is
    // not called again, so these zeros are not stored in a node.
    w_->btTrimLeft->setIntValue(0);
    w_->btTrimRight->setIntValue(0);
}

// The crop, flip and colour rows are left out because resetEditPanels has just refreshed them. The
// trim and special effect rows come again because setApplicationEnable changes their controls once
// more after that reset.
void MainFormController::refreshRowsWithoutAFile()
{
    for (Row row : {Row::Source, Row::FileName, Row::StartTime, Row::EndTime, Row::SpecialEffect, Row::RotateAngle})
        hooks().row(row);
    hooks().reload();
}

// State 3 is the one without a file: setButtonStatue then disables all four player buttons and
// hides the player's background.
void MainFormController::mainFormDidRemoveLastFile()
{
    isPlaying = 3;
    refreshCurrentWindowButton();
}

// Refills the panels without the stop and restart of the preview that outlineViewSelectChange puts
// around the same call.
void MainFormController::mainFormDidChangeSelection()
{
    UIAction::outlineViewSelectionDidChange();
}
