/*
 * Runs the added jobs on a thread pool while a local event loop keeps the calling thread handling
 * its events. Each worker posts the end of its job back to the batch's thread, which counts it and
 * leaves the loop at the last one. The count and the progress callback are therefore touched by
 * one thread and need no lock.
 */
#include "WorkerBatch.h"

#include <QEventLoop>
#include <QRunnable>
#include <QThread>

#include <algorithm>

#include <sched.h>

WorkerBatch::WorkerBatch(int maxThreads)
{
    pool_.setMaxThreadCount(maxThreads > 0 ? maxThreads : usableProcessors());
}

WorkerBatch::~WorkerBatch()
{
    // Set before the queue is emptied, so a runnable just taken from it returns without starting
    // its job.
    cancelled_->store(true);
    pool_.clear();
    pool_.waitForDone();
}

void WorkerBatch::add(std::function<void()> job)
{
    jobs_.push_back(std::move(job));
}

bool WorkerBatch::run(const std::function<void(int ended, int total)> &progress)
{
    if (jobs_.empty())
        return true;
    progress_ = progress;
    for (std::function<void()> &job : jobs_) {
        // The job is moved out but its slot in jobs_ stays, so size() still gives the total.
        pool_.start(QRunnable::create([this, cancelled = cancelled_, job = std::move(job)] {
            if (cancelled->load())
                return;
            try {
                job();
            } catch (...) {
                // A job reports failure through its own result.
            }
            // Delivered on the batch's thread; dropped with the batch.
            QMetaObject::invokeMethod(this, [this] { jobEnded(); }, Qt::QueuedConnection);
        }));
    }
    QEventLoop loop;
    loop_ = &loop;
    if (ended_ < size())
        loop.exec();
    loop_ = nullptr;
    if (ended_ == size())
        return true;
    cancelled_->store(true);
    pool_.clear();
    return false;
}

void WorkerBatch::jobEnded()
{
    ++ended_;
    if (progress_)
        progress_(ended_, size());
    if (ended_ == size() && loop_)
        loop_->quit();
}

int WorkerBatch::usableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(CPU_COUNT(&set), 1);
    return std::max(QThread::idealThreadCount(), 1);
}
