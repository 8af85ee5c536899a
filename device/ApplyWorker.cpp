/*
 * Runs one apply (RunApply) and drives a per-job worker thread around it. StartApplyWorker sets up
 * the job's fields and spawns ApplyThread. RequestApply stores flags and a snapshot under m_lock
 * and wakes m_wake. The thread takes the request, runs RunApply outside the lock, then records the
 * outcome and signals m_done. AnnounceProgressWindow fills m_progress for WaitProgressWindow
 * through m_announced. StopApplyWorker sets m_stop, wakes all three condition variables and joins,
 * so every wait ends.
 */
#include "device/ApplyWorker.h"

#include "app/Log.h"
#include "catalogue/GlobalVars.h"
#include "device/DeviceFilters.h"
#include "platform/PlainBox.h"
#include "platform/WindowMessageIds.h"

namespace pexon {

ApplyOutcome RunApply(CHidDev& model, uint32_t flags, ApplySnapshot& snapshot, uint32_t progressMsg,
                      const ProgressWait& waitProgress, HWND failureWindow) {
    CHidDrv* drv = model.GetDrv();
    const HidHandle hDevice = drv ? drv->GetHandle() : nullptr;
    LogWrite("Start Apply: hDevice=0x%x, nFlag=0x%x", HandleLogValue(hDevice), flags);

    HWND progress = kNoWindow;
    // Without a waitProgress callback, progress stays kNoWindow even when APPLY_PROGRESS is set.
    if ((flags & APPLY_PROGRESS) && waitProgress) {
        const std::optional<HWND> announced = waitProgress();
        // Only a stopped wait yields nullopt; returning here, before the device check, means
        // nothing is written and there is no window to close.
        if (!announced) return ApplyOutcome::Cancelled;
        progress = *announced;
    }

    if (hDevice == nullptr && gVar.GoWithNoDev == 0) {
        // The apply will not run, so the announced window is closed here instead of below.
        if (progress) PostMessage(progress, WM_CLOSE, 0, 0);
        return ApplyOutcome::NoDevice;
    }

    const int result = model.ApplySetting(snapshot, progress, progressMsg, flags);
    if (result == 0) {
        // The library keeps the error per thread: read it here, right after the failure.
        const int error = drv ? drv->LastError() : 0;
        if (failureWindow != kNoWindow) {
            // wParam carries the model's familyType and lParam the driver error, so the receiver
            // can name the device and the reason.
            PostMessage(failureWindow, WM_APPLY_FAILED, std::uintptr_t(model.familyType), error);
        } else {
            PostPlainBox(u"Error", kApplyFailedText);
        }
    }
    if (progress) {
        // The progress window may still be handling the last percentage; a second close
        // reaches it once it is done.
        PostMessage(progress, WM_CLOSE, 0, 0);
        Sleep(20);
        PostMessage(progress, WM_CLOSE, 0, 0);
    }
    LogWrite("Apply Over");
    // Any nonzero ApplySetting result counts as Applied.
    return result ? ApplyOutcome::Applied : ApplyOutcome::Failed;
}

ApplyJob::~ApplyJob() { StopApplyWorker(*this); }

bool ApplyJob::WaitCompleted(unsigned count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_lock);
    // The predicate also wakes on stop, so the second test is needed: with count 3, two
    // completions and a stop, the wait ends early but returns false.
    return m_done.wait_for(lock, timeout, [&] { return m_completed.load() >= count || m_stop.load(); }) &&
           m_completed.load() >= count;
}

std::optional<HWND> ApplyJob::WaitProgressWindow() {
    std::unique_lock lock(m_lock);
    // A timeout leaves m_progress as kNoWindow, which is returned as is, so the apply runs without
    // progress. The stop test comes after the wait and wins over an announced window.
    m_announced.wait_for(lock, m_progressWait.load(), [this] { return m_progress || m_stop.load(); });
    if (m_stop.load()) return std::nullopt;
    return m_progress;
}

void StartApplyWorker(ApplyJob& job, CHidDev* model) {
    // A second start is ignored while the thread is joinable, and a null model is refused. After
    // StopApplyWorker has joined, a new start resets the state, but m_completed keeps counting.
    if (job.m_thread.joinable() || model == nullptr) return;
    job.m_model = model;
    job.m_progressMsg = WM_APPLY_PROGRESS;
    job.m_stop = false;
    job.m_pending = false;
    job.m_flags = 0;
    job.m_busy = 0;
    job.m_progress = kNoWindow;
    job.m_thread = std::thread([&job] { job.ApplyThread(); });
}

bool RequestApply(ApplyJob& job, uint32_t flags, std::unique_ptr<ApplySnapshot> snapshot) {
    // This busy test runs without the lock as a quick refusal. A request still pending, with
    // m_busy 0, is overwritten below.
    if (job.m_busy.load() != 0 || snapshot == nullptr) return false;
    {
        std::lock_guard lock(job.m_lock);
        if (!job.m_thread.joinable() || job.m_stop.load()) return false;
        job.m_flags = flags;
        job.m_snapshot = std::move(snapshot);
        job.m_pending = true;
        job.m_progress = kNoWindow;
    }
    job.m_wake.notify_one();
    return true;
}

void AnnounceProgressWindow(ApplyJob& job, HWND progress) {
    {
        std::lock_guard lock(job.m_lock);
        job.m_progress = progress;
    }
    job.m_announced.notify_all();
}

void StopApplyWorker(ApplyJob& job) {
    {
        std::lock_guard lock(job.m_lock);
        job.m_stop = true;
        // A running apply already owns its moved-out snapshot, so only an untaken request is
        // dropped here.
        job.m_pending = false;
        job.m_snapshot.reset();
    }
    job.m_wake.notify_all();
    job.m_announced.notify_all();
    job.m_done.notify_all();
    // The join waits for a running apply to finish RunApply.
    if (job.m_thread.joinable()) job.m_thread.join();
}

void ApplyJob::ApplyThread() {
    LogWrite("ApplyThread Start");
    for (;;) {
        uint32_t flags = 0;
        std::unique_ptr<ApplySnapshot> snapshot;
        {
            std::unique_lock lock(m_lock);
            m_wake.wait(lock, [this] { return m_pending || m_stop.load(); });
            // Stop is tested before pending, so a pending request is discarded on shutdown.
            if (m_stop.load()) break;
            m_pending = false;
            flags = m_flags;
            snapshot = std::move(m_snapshot);
            m_busy = 1;
        }
        // Runs without m_lock so that announcements, requests and stops can proceed;
        // WaitProgressWindow takes the lock itself.
        const ApplyOutcome outcome =
            RunApply(*m_model, flags, *snapshot, m_progressMsg, [this] { return WaitProgressWindow(); }, m_failureWindow.load());
        {
            std::lock_guard lock(m_lock);
            m_flags = 0;
            m_busy = 0;
            // The window belonged to this apply, which has closed it.
            m_progress = kNoWindow;
            m_lastOutcome = outcome;
            // The count rises after the outcome is stored, so a WaitCompleted caller that sees the
            // new count also sees LastOutcome.
            ++m_completed;
        }
        m_done.notify_all();
    }
    LogWrite("thread exit");
}

}  // namespace pexon
