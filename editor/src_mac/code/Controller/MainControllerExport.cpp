// MainController: the export settings dialog's answers.
#include "MainController.h"

#include <QTimer>

namespace {
// The export starts on a later turn, after the dialog has gone.
constexpr int kExportDelayMs = 100;
}  // namespace

void MainController::settingWindowClose(QObject *sender)
{
    (void)sender;
    if (settingForm_ && settingForm_->isDone()) {
        QTimer::singleShot(kExportDelayMs, this, [this] { emit exportRequested(); });
        return;
    }
    w_.window->activateWindow();
    w_.window->setFocus(Qt::OtherFocusReason);
}
