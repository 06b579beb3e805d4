// MainFormController: the edit panels reach the preview controller and the
// properties table through EditPanelHooks; the window fills the hooks once
// both exist and empties them when it goes.
#include "MainFormController.h"

#include "EditPanelHooks.h"
#include "PlayVideoAction.h"
#include "PropertiesTableViewController.h"
#include "UIAction.h"

namespace {

// Turns a row's name into its refresh function. The switch has no default, so a compiler can warn
// about a missing row; without that warning a new row would silently refresh nothing.
void refreshRow(EditPanelHooks::Row row)
{
    using Row = EditPanelHooks::Row;
    switch (row) {
    case Row::Source: UIAction::refreshPropertiesSource(); break;
    case Row::FileName: UIAction::refreshPropertiesFileName(); break;
    case Row::StartTime: UIAction::refreshPropertiesStartTime(); break;
    case Row::EndTime: UIAction::refreshPropertiesEndTime(); break;
    case Row::Brightness: UIAction::refreshPropertiesBrightness(); break;
    case Row::Contrast: UIAction::refreshPropertiesConstrasts(); break;
    case Row::Saturation: UIAction::refreshPropertiesSaturation(); break;
    case Row::SpecialEffect: UIAction::refreshPropertiesSpecialEffect(); break;
    case Row::CropTop: UIAction::refreshPropertiesCropTop(); break;
    case Row::CropBottom: UIAction::refreshPropertiesCropBottom(); break;
    case Row::CropLeft: UIAction::refreshPropertiesCropLeft(); break;
    case Row::CropRight: UIAction::refreshPropertiesCropRight(); break;
    case Row::Zoom: UIAction::refreshPropertiesZoom(); break;
    case Row::VerticalFlip: UIAction::refreshPropertiesVerticalFlip(); break;
    case Row::HorizontalFlip: UIAction::refreshPropertiesHorizontalFlip(); break;
    case Row::RotateAngle: UIAction::refreshPropertiesRotateAngle(); break;
    }
}

}  // namespace

// The lambdas capture nothing and read the static videoAction2_ when they are called, so they
// follow a preview controller that is replaced or removed later and do not keep this object's
// address.
void MainFormController::connectEditPanelHooks()
{
    EditPanelHooks &hooks = EditPanelHooks::shared();
    hooks.updateMediaData = [](const NodeInfoPtr &node) {
        // Both are tested because the call passes the node by reference, which a null pointer
        // cannot give.
        if (videoAction2_ && node)
            videoAction2_->updateMediaData(*node);
    };
    hooks.setCurrentTime = [](double seconds) {
        if (videoAction2_)
            videoAction2_->setCurrentTime(seconds);
    };
    // Plain functions with no state of their own, so they are stored directly.
    hooks.refreshRow = &refreshRow;
    hooks.refreshPropertiesFromComponent = &UIAction::refreshPropertiesFromComponent;
    hooks.reloadProperties = &PropertiesTableViewController::reloadPropertiesTable;
}

// Assigning a fresh object empties the whole set at once, so a hook added later needs no line of
// its own here. Afterwards nothing in the shared set leads to the preview or the properties table.
void MainFormController::disconnectEditPanelHooks()
{
    EditPanelHooks::shared() = EditPanelHooks();
}
