// Threads that work for the one that made them, with the lock and the
// signal they share: the owner and the threads change what they share
// under the lock and tell each other through the signal; Stop asks the
// threads to end (they see stopping) and waits for them.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class CWorkerThread {
public:
    CWorkerThread() = default;
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;
    ~CWorkerThread() { Stop(); }

    // One more thread, running run.
    template <class Run>
    void Start(Run&& run) {
        m_threads.emplace_back(std::forward<Run>(run));
    }
    bool Started() const { return !m_threads.empty(); }
    // Nothing when no thread started or they were stopped before.
    void Stop() {
        if (m_threads.empty()) return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            changed.notify_all();
        }
        for (std::thread& thread : m_threads) thread.join();
        m_threads.clear();
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;  // under the lock

private:
    std::vector<std::thread> m_threads;
};
