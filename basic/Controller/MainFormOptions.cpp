// MainFormController: the Options command and its dialog, made at the first
// use and kept.
#include "MainFormController.h"

#include "KstMainWindow.h"
#include "OptionFormController.h"
#include "VRXCustomComponent.h"

void MainFormController::wireOptions()
{
    connect(w_->optionMenuItem, &QAction::triggered, this, &MainFormController::showOptionWindowModal);
}

void MainFormController::showOptionWindowModal()
{
    if (!optionFormController_)
        optionFormController_ = new OptionFormController(this);
    optionFormController_->showWindowModal();
}
