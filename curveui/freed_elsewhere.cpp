#include "freed_elsewhere.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "calc/extended_precision.h"

namespace curveui {

namespace {

// One thread for the program, started with the first thing to free; it frees
// what is left and ends as the program does.
class FreeingThread {
public:
    ~FreeingThread() {
        {
            const std::lock_guard lock(mutex_);
            ending_ = true;
        }
        queued_.notify_one();
        if (thread_.joinable())
            thread_.join();
    }

    void free(std::shared_ptr<const void> what) {
        {
            const std::lock_guard lock(mutex_);
            if (!thread_.joinable())
                thread_ = calc::computingThread([this] { run(); });
            queue_.push_back(std::move(what));
        }
        queued_.notify_one();
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            queued_.wait(lock, [this] { return ending_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            std::shared_ptr<const void> what = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            what.reset(); // the last share, most often: freed here
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<std::shared_ptr<const void>> queue_;
    bool ending_ = false;
    std::thread thread_;
};

} // namespace

void freeElsewhere(std::shared_ptr<const void> what) {
    static FreeingThread thread;
    try {
        thread.free(std::move(what));
    } catch (const std::system_error&) {
        // no thread to be had: freed here, as before
    }
}

} // namespace curveui
