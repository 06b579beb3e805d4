// MainController: the entry into export. The export button opens the
// export settings dialog; its confirmation opens the export window
// (ConvertFormController) 0.1 s later, which runs the export; either
// closing gives the main window the keyboard again.
#include "MainController.h"

#include "SaveInfo.h"
#include "VRXButton.h"

#include <QTimer>

namespace {
// The export starts on a later turn, after the dialog has gone.
constexpr int kExportDelayMs = 100;
}  // namespace

void MainController::saveButtonClick()
{
    stopButtonClick();
    // Captions count as items: one caption alone can be exported.
    if (engineItemCount() >= 1 && settingForm_)
        settingForm_->showWindowModal(w_.saveButton);
}

void MainController::settingWindowClose(QObject *sender)
{
    (void)sender;
    if (settingForm_ && settingForm_->isDone()) {
        QTimer::singleShot(kExportDelayMs, this, [this] { emit exportRequested(); });
        return;
    }
    giveMainWindowFocus();
}

void MainController::converting()
{
    stopButtonClick();
    if (!convertForm_) {
        convertForm_ = std::make_unique<ConvertFormController>();
        convertForm_->setDelegate(this);
    }
    convertForm_->setSaveInfo(settingForm_ ? settingForm_->saveInfo() : nullptr);
    convertForm_->showWindowModal(nullptr);
}

void MainController::convertFormWindowClose(QObject *sender)
{
    (void)sender;
    giveMainWindowFocus();
}

void MainController::giveMainWindowFocus()
{
    w_.window->activateWindow();
    w_.window->setFocus(Qt::OtherFocusReason);
}
