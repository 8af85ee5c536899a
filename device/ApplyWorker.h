// One apply worker per device family: a thread that waits for a request, writes the requested
// parts of a profile snapshot to the family's device and, on request, drives the progress
// window (found by its title) and closes it afterwards.
//
// The requester copies what the apply reads (MakeApplySnapshot) when it asks, so the window
// thread never waits for device I/O and edits made meanwhile never reach a running apply.
// StopApplyWorker lets a running apply finish and joins the thread: stop a family's worker
// before its model goes away.
#pragma once

#include "platform/WindowMessageIds.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "device/HidDev.h"

namespace pexon {

// The progress window's title, by which the worker finds it.
inline constexpr std::u16string_view kProgressTitle = kProgressWindowTitle;
inline constexpr char16_t kApplyFailedText[] = u"   Update settings failed!      ";
constexpr int kProgressFindTries = 20;
constexpr unsigned kProgressFindPauseMs = 50;

enum class ApplyOutcome {
    Applied,   // ApplySetting returned 1
    Failed,    // ApplySetting returned 0 (the user was told)
    NoDevice,  // not connected and GoWithNoDev clear: nothing was written
    Cancelled  // the worker was stopped before the apply began
};

// One apply on the calling thread, as the worker runs it: log, find the progress window when
// the flags ask for it, check the device, ApplySetting, tell the user about a failure, close
// the progress window. `stop`, when given, ends the wait for the progress window early.
ApplyOutcome RunApply(CHidDev& model, uint32_t flags, ApplySnapshot& snapshot, uint32_t progressMsg = WM_APPLY_PROGRESS,
                      const std::atomic<bool>* stop = nullptr);

class ApplyJob {
public:
    ApplyJob() = default;
    ApplyJob(const ApplyJob&) = delete;
    ApplyJob& operator=(const ApplyJob&) = delete;
    // Stops and joins the worker.
    ~ApplyJob();

    // 1 while an apply runs; requests made meanwhile are dropped.
    bool Busy() const { return m_busy.load() != 0; }
    // Applies finished since the start (for the command-line tool and tests).
    unsigned Completed() const { return m_completed.load(); }
    ApplyOutcome LastOutcome() const { return m_lastOutcome.load(); }
    // Waits until at least `count` applies have finished or the worker stopped; false on
    // time-out.
    bool WaitCompleted(unsigned count, std::chrono::milliseconds timeout);

private:
    friend void StartApplyWorker(ApplyJob& job, CHidDev* model);
    friend bool RequestApply(ApplyJob& job, uint32_t flags, std::unique_ptr<ApplySnapshot> snapshot);
    friend void StopApplyWorker(ApplyJob& job);
    void ApplyThread();

    CHidDev* m_model = nullptr;
    uint32_t m_progressMsg = WM_APPLY_PROGRESS;
    std::atomic<int> m_busy{0};
    std::atomic<unsigned> m_completed{0};
    std::atomic<ApplyOutcome> m_lastOutcome{ApplyOutcome::Cancelled};

    std::mutex m_lock;  // guards the fields below
    std::condition_variable m_wake;
    std::condition_variable m_done;
    bool m_pending = false;
    uint32_t m_flags = 0;
    std::unique_ptr<ApplySnapshot> m_snapshot;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Starts the job's worker for `model` (once per job).
void StartApplyWorker(ApplyJob& job, CHidDev* model);
// Hands the worker a request; false when it was dropped (the worker is busy or not running).
// A request made before the worker took the previous one replaces it.
bool RequestApply(ApplyJob& job, uint32_t flags, std::unique_ptr<ApplySnapshot> snapshot);
// Drops a request not yet taken, lets a running apply finish, and joins the worker.
void StopApplyWorker(ApplyJob& job);

}  // namespace pexon
