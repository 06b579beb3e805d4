#pragma once
// Long work on the main thread cut into slices, with the thread's events
// handled between them: windows stay painted, a progress sheet moves and
// timers fire while, say, the rows of a long project are built. The editor
// runs its probes on workers (WorkerBatch); what must run on the main thread
// runs so. Made and used on one thread.
#include <QElapsedTimer>

#include <chrono>

class EventSlices {
public:
    // How long the work runs before the events that wait are handled.
    static constexpr std::chrono::milliseconds kDefaultSlice{50};

    explicit EventSlices(std::chrono::milliseconds slice = kDefaultSlice);

    // Called often by the work: once the slice has run out, handles the
    // events that wait and starts the next slice. False when the thread's
    // event loops were told to quit (the application is quitting): the work
    // should stop.
    bool pause();

private:
    QElapsedTimer clock_;
    std::chrono::milliseconds slice_;
};
