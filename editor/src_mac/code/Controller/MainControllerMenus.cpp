// MainController: the menu commands, the back command and the window's undo
// state.
#include "MainController.h"

#include "CommonClass.h"
#include "ProductInfo.h"
#include "UIAction.h"
#include "UpdateCheck.h"
#include "VRXWindow.h"
#include "VRXtimeAxisView.h"

#include <QUndoStack>

namespace {

// Opens a page of the product information record: "address#from=linkID",
// or the address alone when the record has no link id.
bool openPage(const QByteArray &(ProductInfo::*field)() const)
{
    const std::shared_ptr<ProductInfo> info = CommonClass::readProductInfo();
    if (!info)
        return false;
    const QString address = info->pageAddress((info.get()->*field)());
    return !address.isEmpty() && UIAction::openOnePage(address.toUtf8().constData());
}

}  // namespace

void MainController::backToMainPage()
{
    if (!arguments_.showsBackCommand())
        return;
    SuiteContract::backToMainPage(arguments_.mainAppPath, [this] { terminate(); }, this);
}

std::optional<apprunning::RunningApplication> MainController::findGivenExecutablePath(const QString &path) const
{
    return SuiteContract::findGivenExecutablePath(path);
}

void MainController::openPreferences()
{
    stopButtonClick();
    if (!perfController_)
        perfController_ = new perfencontroller(this);
    perfController_->showWindowModal(w_.window);
}

void MainController::showAboutWindowModal()
{
    stopButtonClick();
    if (!aboutForm_) {
        aboutForm_ = new AboutFormController(this);
        aboutForm_->setDelegate(this);
    }
    aboutForm_->showWindowModal(sender());
}

void MainController::checkForUpdates()
{
    if (!updater_)
        return;
    stopButtonClick();
    updater_->checkForUpdates();
}

bool MainController::openHelpPage()
{
    return openPage(&ProductInfo::helpURL);
}

bool MainController::openSupportPage()
{
    return openPage(&ProductInfo::supportURL);
}

void MainController::windowResponder(QObject *responder)
{
    // The window and the timeline rows answer with their undo manager (the
    // rows with the window's, through their container); other responders
    // leave the window's state as it is.
    QUndoStack *stack = nullptr;
    if (auto *window = qobject_cast<VRXWindow *>(responder))
        stack = window->undoManager();
    else if (auto *row = qobject_cast<VRXtimeAxisView *>(responder))
        stack = row->undoManager();
    if (!stack)
        return;
    w_.window->setIsCanRedo(stack->canRedo());
    w_.window->setIsCanUndo(stack->canUndo());
}
