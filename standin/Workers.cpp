/*
 * Runs queued jobs on threads that are started on demand up to maxThreads_. Threads wait on wake_
 * under mutex_ and run each job with the lock released.
 */
#include "standin/Workers.h"

namespace standin {

Workers::~Workers() {
    shutdown();
}

void Workers::enqueue(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    // idle_ counts threads blocked in wait; when queued jobs outnumber them, one more thread
    // starts.
    if (idle_ < jobs_.size() && threads_.size() < maxThreads_)
        threads_.emplace_back([this] { work(); });
    wake_.notify_one();
}

void Workers::shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        threads.swap(threads_);
    }
    wake_.notify_all();
    for (std::thread& t : threads) t.join();
}

void Workers::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        --idle_;
        if (jobs_.empty()) return;  // stopping, nothing left
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace standin
