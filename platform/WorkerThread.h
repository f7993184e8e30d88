// Threads that work for the one that made them, with the lock and the
// signal they share: the owner and the threads change what they share
// under the lock and tell each other through the signal; Stop asks the
// threads to end (they see stopping) and waits for them.
//
// Whatever a thread's work throws is caught where it is thrown and kept as
// text for the owner (TakeFailures), who reports it as a failure of its
// work: no exception ends the process from a worker.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/CString.h"

// The text of the exception being handled (call it in a catch block): a
// CException's message (the exception is freed), a standard exception's
// what(), or a text that says no more.
CString CurrentExceptionText();

// Runs the work: false, with the text of what it threw, when it threw.
template <class Work>
bool RunCatching(Work&& work, CString& strFailure) {
    try {
        work();
        return true;
    } catch (...) {
        strFailure = CurrentExceptionText();
        return false;
    }
}

class CWorkerThread {
public:
    CWorkerThread() = default;
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;
    ~CWorkerThread() { Stop(); }

    // One more thread, running run; what it throws is kept (TakeFailures).
    template <class Run>
    void Start(Run&& run) {
        m_threads.emplace_back([this, run = std::forward<Run>(run)]() mutable {
            CString failure;
            if (RunCatching(run, failure)) return;
            std::lock_guard<std::mutex> lock(mutex);
            failures.push_back(failure);
        });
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
    // What the threads' work threw since the last call, once each.
    std::vector<CString> TakeFailures() {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(failures, {});
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;  // under the lock
    std::vector<CString> failures;  // under the lock

private:
    std::vector<std::thread> m_threads;
};

// One thread that takes the items added to it one at a time, in the order
// they were added, and hands each to its work outside the lock. Add waits
// while the items waiting weigh more than the limit (one item always goes
// in); Stop lets the thread finish the items waiting first. An item whose
// work throws is given up, its failure kept, and the thread goes on.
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
            CString failure;
            const bool done = RunCatching([&] { work(entry.first); }, failure);
            lock.lock();
            if (!done) failures.push_back(failure);
            m_bBusy = false;
            changed.notify_all();
        }
    }

    std::deque<std::pair<Item, size_t>> m_items;
    size_t m_nWeight = 0;
    size_t m_nLimit = std::numeric_limits<size_t>::max();
    bool m_bBusy = false;
};
