#pragma once
// A batch of independent jobs run on worker threads, at most one per
// processor this process may use, while the thread that runs the batch
// keeps handling its events: its windows stay painted and a progress sheet
// moves. The editor probes media files and reads pictures this way.
//
// Made, filled and run on one thread (the main thread in the editor). The
// jobs run on the workers: they must not touch widgets, nor call the
// engine's main-thread functions. Each job writes its result into storage of
// its own that the caller keeps until the batch is gone.
#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QEventLoop;

class WorkerBatch : public QObject {
public:
    // `maxThreads` 0: one worker per usable processor.
    explicit WorkerBatch(int maxThreads = 0);
    // Jobs not started yet are dropped; running ones are waited for.
    ~WorkerBatch() override;
    WorkerBatch(const WorkerBatch &) = delete;
    WorkerBatch &operator=(const WorkerBatch &) = delete;

    void add(std::function<void()> job);
    int size() const { return int(jobs_.size()); }

    // Starts every job and handles this thread's events until all have
    // ended: true. `progress` runs on this thread after each job (jobs
    // ended, jobs in all). False when the event loop was told to quit
    // first (the application is quitting): jobs not started are dropped and
    // the destructor waits for the running ones. Runs once.
    bool run(const std::function<void(int ended, int total)> &progress = {});

    // The processors this process may run on (its affinity), at least 1.
    static int usableProcessors();

private:
    void jobEnded();

    std::vector<std::function<void()>> jobs_;
    QThreadPool pool_;
    // Shared with the workers' runnables: set when the batch goes away.
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
    int ended_ = 0;
    std::function<void(int, int)> progress_;
    QEventLoop *loop_ = nullptr;
};
