// A thread that works for the one that made it, with the lock and the
// signal the two share: the owner and the thread change what they share
// under the lock and tell each other through the signal; Stop asks the
// thread to end (it sees stopping) and waits for it.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

class CWorkerThread {
public:
    CWorkerThread() = default;
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;
    ~CWorkerThread() { Stop(); }

    template <class Run>
    void Start(Run&& run) {
        m_thread = std::thread(std::forward<Run>(run));
    }
    bool Started() const { return m_thread.joinable(); }
    // Nothing when the thread never started or was stopped before.
    void Stop() {
        if (!m_thread.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            changed.notify_all();
        }
        m_thread.join();
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;  // under the lock

private:
    std::thread m_thread;
};
