#include "Termination.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace termination {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Written by the handler, read by the watcher thread.
int g_notePipe[2] = {-1, -1};

void noteSignal(int signal)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_notePipe[1], &byte, 1);
    errno = saved;
}

// What the watcher thread shares with the main thread. Never freed: the
// thread may still run while the process's statics are destroyed.
struct Watch {
    std::function<void()> endInOrder;
    int graceMs = kGraceMs;
    std::mutex lock;
    QObject *context = nullptr;  // lives on the main thread; null once the event loop has ended
};

// Hands the first signal to the main thread, then waits for the process to
// end; the grace passing, or a second signal, ends it at once.
void watch(Watch *w)
{
    unsigned char signal = 0;
    while (::read(g_notePipe[0], &signal, 1) != 1) {
        if (errno != EINTR)
            return;
    }
    {
        std::lock_guard<std::mutex> hold(w->lock);
        if (w->context)
            QMetaObject::invokeMethod(w->context, [w] { w->endInOrder(); }, Qt::QueuedConnection);
    }
    pollfd more{g_notePipe[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(w->graceMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || ::poll(&more, 1, int(left.count())) > 0)
            break;
    }
    std::fprintf(stderr, "Ending at once on signal %d\n", int(signal));
    std::quick_exit(128 + signal);
}

}  // namespace

bool endInOrderOnSignals(std::function<void()> endInOrder, int graceMs)
{
    static std::atomic<bool> installed{false};
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || installed.exchange(true))
        return false;
    if (::pipe2(g_notePipe, O_CLOEXEC) != 0)
        return false;
    // A full pipe only drops a repeated note.
    ::fcntl(g_notePipe[1], F_SETFL, O_NONBLOCK);

    auto *w = new Watch;
    w->endInOrder = endInOrder ? std::move(endInOrder) : [] { QCoreApplication::quit(); };
    w->graceMs = graceMs;
    w->context = new QObject(app);
    // Once the event loop has ended, nothing more is handed to it (the
    // application object may go at any moment after); the grace still holds.
    const auto forget = [w] {
        std::lock_guard<std::mutex> hold(w->lock);
        w->context = nullptr;
    };
    QObject::connect(app, &QCoreApplication::aboutToQuit, w->context, forget);
    QObject::connect(w->context, &QObject::destroyed, forget);
    std::thread(watch, w).detach();

    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
    return true;
}

}  // namespace termination
