// A program for the termination tests: installs the handling, says "ready"
// and runs its event loop. Modes: "in-order" ends in order when asked;
// "stuck" takes the request but never ends (its grace is 300 ms); "twice"
// likewise, with a grace of a minute. What ran is printed: "ended in order",
// "event loop left", "quick exit".
#include "Termination.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void sayQuickExit()
{
    std::printf("quick exit\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool inOrder = argc > 1 && std::strcmp(argv[1], "in-order") == 0;
    const bool twice = argc > 1 && std::strcmp(argv[1], "twice") == 0;
    std::at_quick_exit(sayQuickExit);
    termination::endInOrderOnSignals(
        [inOrder] {
            std::printf(inOrder ? "ended in order\n" : "asked\n");
            std::fflush(stdout);
            if (inOrder)
                QCoreApplication::quit();
        },
        // The in-order child's grace only guards against a hang: its exit
        // (slow under the sanitizers' leak check) must not be cut short.
        twice || inOrder ? 60000 : 300);
    QTimer::singleShot(0, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    const int status = app.exec();
    std::printf("event loop left\n");
    std::fflush(stdout);
    return status;
}
