// CutDesk: the Pro editor.
//
// Started by the launcher with "Suite", its executable path and a third
// path, it offers the back command; a single path is opened as a project;
// any other command line is ignored. The
// rule is checked on the raw arguments, before Qt takes its own options out
// of them, and the engine's notification names exist before any object
// that observes them.
#include "BoundedRead.h"
#include "EngineNotificationNames.h"
#include "MainController.h"
#include "MainFormAction.h"
#include "SuiteContract.h"
#include "Termination.h"
#include "UIAction.h"
#include "VRXURLButton.h"

#include <QApplication>

namespace {

// The settings (user defaults) live in "<config>/Kestrava Studio/CutDesk.conf".
const char *const kOrganization = "Kestrava Studio";
const char *const kApplication = "CutDesk";

}  // namespace

int main(int argc, char *argv[])
{
    const SuiteLaunchArguments launch = SuiteContract::readArguments(argc, argv);
    EngineNotificationNames::build();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganization));
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplication));
    // Before the first QSettings: a store that is no settings file (a FIFO, a
    // file larger than any store) is set aside instead of holding the start,
    // a link in the store's place gives way to a file of our own, and
    // anything but a file at the store's lock (a link to nowhere) is cleared.
    boundedread::prepareSettingsStore();
    // Closing the main window quits through the controller's close path.
    QApplication::setQuitOnLastWindowClosed(false);
    VRXURLButton::setPageOpener(&UIAction::openOnePage);
    SuiteContract::listenForActivation(&app);

    // The template lists show the catalogues shipped in the bundle's resources.
    MainController::setCatalogueReader([] {
        return TemplateCatalogues{MainFormAction::getEffectTemplate(), MainFormAction::getTransitionTemplate(),
                                  MainFormAction::getTextTemplate()};
    });
    MainController controller(launch);
    controller.awakeFromNib();
    controller.applicationDidFinishLaunching();
    // A single path after the executable is a project to open.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 2)
        controller.application_openFiles({arguments.at(1)});
    // Asked to end from outside (a logout, SIGTERM), the editor ends in order
    // without asking, keeping unsaved changes in a recovery copy.
    termination::endInOrderOnSignals([&controller] { controller.terminateWithoutAsking(); });
    return app.exec();
}
