#pragma once
// Ending an application in order when it is asked to from outside: SIGTERM
// (logout, shutdown, a process manager), SIGINT (a terminal's interrupt)
// and SIGHUP (its terminal gone). The signal's handler only notes it; a
// thread of this layer hands it to the main thread, where the application
// stops what runs (no question can be asked: nobody may be there to answer)
// and leaves its event loop, so that its objects and the engine behind them
// end as at any quit (helper processes ended, shared-memory blocks removed).
// When that end has not come within the grace, or the signal comes again,
// the process ends at once through std::quick_exit, which runs what was
// registered with std::at_quick_exit (the engine removes its blocks so);
// helper processes die with it.
#include <functional>

namespace termination {

// How long the orderly end may take before the process ends at once.
constexpr int kGraceMs = 5000;

// Installs the handling, once, on the main thread, once the application
// object exists. `endInOrder` runs on the main thread (in whatever event
// loop runs, a modal one included) and should end the application's event
// loop; by default it is QCoreApplication::quit. False when the handling
// cannot be installed (the signals keep their default handling then).
bool endInOrderOnSignals(std::function<void()> endInOrder = {}, int graceMs = kGraceMs);

}  // namespace termination
