#pragma once

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace standin {

// The server's connections, each served on a thread of its own: a new thread starts whenever a
// connection arrives and none is idle, up to `maxThreads`. A client that is slow to send, or a
// scripted delay, then holds only its own thread and never keeps others waiting, as a fixed pool
// would once every thread is taken.
class Workers : public httplib::TaskQueue {
public:
    explicit Workers(size_t maxThreads) : maxThreads_(maxThreads) {}
    ~Workers() override;

    void enqueue(std::function<void()> job) override;
    // Lets the threads finish the jobs queued, then joins them.
    void shutdown() override;

private:
    void work();

    const size_t maxThreads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace standin
