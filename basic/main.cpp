// CutDeskLite: the Basic editor.
//
// Started by the launcher with "Suite", the launcher's executable path and a
// third path, it keeps the launcher's path for its back command; any other
// command line is ignored. The rule is checked on the raw arguments, before
// Qt takes its own options out of them. The editor answers the launcher's
// activation message by raising its windows; closing the main window quits.
#include "BoundedRead.h"
#include "LaunchArguments.h"
#include "MainFormController.h"
#include "SuiteContract.h"
#include "Termination.h"

#include <QApplication>

namespace {

// The settings (user defaults) live in "<config>/Kestrava Studio/CutDeskLite.conf".
const char *const kOrganization = "Kestrava Studio";
const char *const kApplication = "CutDeskLite";

}  // namespace

int main(int argc, char *argv[])
{
    MainFormController::mainAppPath = LaunchArguments::mainAppPath(argc, argv);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganization));
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplication));
    // Before the first QSettings: a store that is no settings file (a FIFO, a
    // file larger than any store) is set aside instead of holding the start,
    // a link in the store's place gives way to a file of our own, and
    // anything but a file at the store's lock (a link to nowhere) is cleared.
    boundedread::prepareSettingsStore();
    SuiteContract::listenForActivation(&app);

    MainFormController controller;
    controller.awakeFromNib();
    controller.applicationDidFinishLaunching();
    // Asked to end from outside (a logout, SIGTERM), the editor quits in
    // order, its settings written on the way.
    termination::endInOrderOnSignals();
    return app.exec();
}
