// Threads that work for the one that made them, with the lock and the
// signal they share: the owner and the threads change what they share
// under the lock and tell each other through the signal; Stop asks the
// threads to end (they see stopping) and waits for them.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <limits>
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

// One thread that takes the items added to it one at a time, in the order
// they were added, and hands each to its work outside the lock. Add waits
// while the items waiting weigh more than the limit (one item always goes
// in); Stop lets the thread finish the items waiting first.
template <class Item>
class CWorkQueue : public CWorkerThread {
public:
    template <class Work>
    void StartWork(Work work, size_t nLimit = std::numeric_limits<size_t>::max()) {
        m_nLimit = nLimit;
        Start([this, work = std::move(work)]() mutable { Run(work); });
    }
    void Add(Item item, size_t nWeight = 0) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return m_items.empty() || m_nWeight + nWeight <= m_nLimit; });
        m_nWeight += nWeight;
        m_items.push_back({std::move(item), nWeight});
        changed.notify_all();
    }
    // Waits until the work of every item added so far is done.
    void WaitIdle() {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return m_items.empty() && !m_bBusy; });
    }

private:
    template <class Work>
    void Run(Work& work) {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return stopping || !m_items.empty(); });
            if (m_items.empty()) return;
            std::pair<Item, size_t> entry = std::move(m_items.front());
            m_items.pop_front();
            m_nWeight -= entry.second;
            m_bBusy = true;
            changed.notify_all();
            lock.unlock();
            work(entry.first);
            lock.lock();
            m_bBusy = false;
            changed.notify_all();
        }
    }

    std::deque<std::pair<Item, size_t>> m_items;
    size_t m_nWeight = 0;
    size_t m_nLimit = std::numeric_limits<size_t>::max();
    bool m_bBusy = false;
};
