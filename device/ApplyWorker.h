// One apply worker per device family: a thread that waits for a request, writes the requested
// parts of a profile snapshot to the family's device and, on request, drives the progress
// window and closes it afterwards.
//
// The requester copies what the apply reads (MakeApplySnapshot) when it asks, so the window
// thread never waits for device I/O and edits made meanwhile never reach a running apply.
// StopApplyWorker lets a running apply finish and joins the thread: stop a family's worker
// before its model goes away.
//
// A worker never waits for the window thread (which may be joining it): what it has to tell
// the user is posted (PostPlainBox), the progress window is announced to it by the window
// side (AnnounceProgressWindow) rather than looked for, and it only posts to that window.
#pragma once

#include "platform/WindowMessageIds.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "device/HidDev.h"

namespace pexon {

inline constexpr char16_t kApplyFailedText[] = u"   Update settings failed!      ";
// How long a worker waits for its progress window to be announced (as long as the old
// search for it by title, 20 × 50 ms).
constexpr std::chrono::milliseconds kProgressWaitDefault{1000};

enum class ApplyOutcome {
    Applied,   // ApplySetting returned 1
    Failed,    // ApplySetting returned 0 (the user was told)
    NoDevice,  // not connected and GoWithNoDev clear: nothing was written
    Cancelled  // the worker was stopped before the apply began
};

// How RunApply gets the progress window when the flags ask for one: waits (bounded) and
// returns the window, kNoWindow when none came in time, nullopt when the wait was stopped.
using ProgressWait = std::function<std::optional<HWND>()>;

// One apply on the calling thread, as the worker runs it: log, get the progress window when
// the flags ask for it and `waitProgress` is given (without it there is none), check the
// device, ApplySetting, tell the user about a failure, close the progress window. A failure
// is posted to `failureWindow` as WM_APPLY_FAILED (the window says which device and why in
// its own message window), or without one posted as a plain box.
ApplyOutcome RunApply(CHidDev& model, uint32_t flags, ApplySnapshot& snapshot, uint32_t progressMsg = WM_APPLY_PROGRESS,
                      const ProgressWait& waitProgress = {}, HWND failureWindow = kNoWindow);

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
    // How long an apply with APPLY_PROGRESS waits for AnnounceProgressWindow (default about
    // one second).
    void SetProgressWait(std::chrono::milliseconds wait) { m_progressWait.store(wait); }
    // The window told of a failed apply (WM_APPLY_FAILED); none: a plain box.
    void SetFailureWindow(HWND window) { m_failureWindow.store(window); }

private:
    friend void StartApplyWorker(ApplyJob& job, CHidDev* model);
    friend bool RequestApply(ApplyJob& job, uint32_t flags, std::unique_ptr<ApplySnapshot> snapshot);
    friend void AnnounceProgressWindow(ApplyJob& job, HWND progress);
    friend void StopApplyWorker(ApplyJob& job);
    void ApplyThread();
    std::optional<HWND> WaitProgressWindow();

    CHidDev* m_model = nullptr;
    uint32_t m_progressMsg = WM_APPLY_PROGRESS;
    std::atomic<int> m_busy{0};
    std::atomic<unsigned> m_completed{0};
    std::atomic<ApplyOutcome> m_lastOutcome{ApplyOutcome::Cancelled};
    std::atomic<std::chrono::milliseconds> m_progressWait{kProgressWaitDefault};
    std::atomic<HWND> m_failureWindow{kNoWindow};

    std::mutex m_lock;  // guards the fields below
    std::condition_variable m_wake;      // a request or the stop
    std::condition_variable m_done;      // an apply finished
    std::condition_variable m_announced; // the progress window was announced, or the stop
    bool m_pending = false;
    uint32_t m_flags = 0;
    std::unique_ptr<ApplySnapshot> m_snapshot;
    HWND m_progress = kNoWindow;  // announced for the latest accepted request
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Starts the job's worker for `model` (once per job).
void StartApplyWorker(ApplyJob& job, CHidDev* model);
// Hands the worker a request; false when it was dropped (the worker is busy or not running).
// A request made before the worker took the previous one replaces it. An accepted request
// forgets the progress window announced for an earlier one.
bool RequestApply(ApplyJob& job, uint32_t flags, std::unique_ptr<ApplySnapshot> snapshot);
// The window side, when the progress window of a request with APPLY_PROGRESS has opened (the
// requester asks first, then opens the window): tells the job's worker
// which window to post the percentages to and to close. Any thread; never waits. A window
// announced while the worker waits ends its wait at once; one announced before the worker
// takes the request is kept for it. When no window is announced within the wait (see
// ApplyJob::SetProgressWait) the apply runs without progress and leaves the window alone.
void AnnounceProgressWindow(ApplyJob& job, HWND progress);
// Drops a request not yet taken, lets a running apply finish, and joins the worker. A worker
// waiting for its progress window stops waiting and ends without applying.
void StopApplyWorker(ApplyJob& job);

}  // namespace pexon
