// CutDeskSuite: the suite launcher.
//
// Started with the single argument "Suite" (by an editor's back command) it
// does not open the remembered edition; any other command line is ignored.
// The rule is checked on the raw arguments, before Qt takes its own options
// out of them.
#include "AppDelegate.h"
#include "BoundedRead.h"
#include "SuiteValues.h"
#include "Termination.h"
#include "UIAction.h"
#include "VRXURLButton.h"

#include <QApplication>

#include <cstring>

namespace {

// The settings (user defaults) live in "<config>/Kestrava Studio/CutDeskSuite.conf".
const char *const kOrganization = "Kestrava Studio";
const char *const kApplication = "CutDeskSuite";

}  // namespace

int main(int argc, char *argv[])
{
    SuiteValues::isOpenByApp = argc == 2 && std::strcmp(argv[1], "Suite") == 0;
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganization));
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplication));
    // Before the first QSettings: a store that is no settings file (a FIFO, a
    // file larger than any store) is set aside instead of holding the start,
    // a link in the store's place gives way to a file of our own, and
    // anything but a file at the store's lock (a link to nowhere) is cleared.
    boundedread::prepareSettingsStore();
    VRXURLButton::setPageOpener(&UIAction::openOnePage);

    // Another launcher of this bundle brings this one to the front.
    apprunning::ActivationServer activation;
    if (activation.listen())
        QObject::connect(&activation, &apprunning::ActivationServer::activated, &activation,
                         &apprunning::ActivationServer::raiseAllWindows);

    AppDelegate delegate;
    delegate.awakeFromNib();
    delegate.applicationDidFinishLaunching();
    // Asked to end from outside (a logout, SIGTERM), the launcher quits.
    termination::endInOrderOnSignals();
    return app.exec();
}
