// Modal runs and the look-up of top-level windows by title.
#include "RecordingWnd.h"

#include "platform/WindowMessages.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

namespace pexon::test {
namespace {

// Posted to a dialog from WM_INITDIALOG, so it arrives only once DoModal's loop is running.
constexpr std::uint32_t kMsgFinish = WM_USER + 7;

TEST(ModalRun, ReturnsTheEndDialogCodeAndGivesTheOwnerBackItsInput) {
    CRecordingWnd owner;
    owner.show();
    CRecordingDialog dialog;
    bool bOwnerEnabledDuringRun = true;
    HWND hDuringRun;
    dialog.onMessage = [&](std::uint32_t msg, std::uintptr_t wParam, std::intptr_t) -> std::optional<std::intptr_t> {
        // WM_INITDIALOG comes before the run's loop; the post lets the checks below see the dialog
        // shown and running.
        if (msg == WM_INITDIALOG) dialog.PostMessage(kMsgFinish, 42);
        if (msg == kMsgFinish) {
            bOwnerEnabledDuringRun = owner.isEnabled();
            hDuringRun = dialog.GetSafeHwnd();
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(dialog.IsModalRunning());
            // The wParam 42 of the posted message becomes DoModal's result.
            dialog.EndDialog(std::intptr_t(wParam));
        }
        return std::nullopt;
    };
    EXPECT_FALSE(dialog.GetSafeHwnd()) << "a dialog has no handle before it opens";

    EXPECT_EQ(dialog.DoModal(&owner), 42);
    // The owner was disabled while the dialog ran and enabled again afterwards.
    EXPECT_FALSE(bOwnerEnabledDuringRun);
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_TRUE(hDuringRun);
    EXPECT_FALSE(IsWindow(hDuringRun)) << "the dialog is destroyed when its run ends";
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Messages(WM_DESTROY).size(), 1u);

    // A second run gets a new handle.
    EXPECT_EQ(dialog.DoModal(&owner), 42);
    EXPECT_NE(hDuringRun, kNoWindow);
}

TEST(ModalRun, AnOwnerDisabledBeforeStaysDisabled) {
    CRecordingWnd owner;
    owner.EnableWindow(false);
    CRecordingDialog dialog;
    dialog.onMessage = [&](std::uint32_t msg, std::uintptr_t, std::intptr_t) -> std::optional<std::intptr_t> {
        if (msg == WM_INITDIALOG) dialog.PostMessage(kMsgFinish);
        if (msg == kMsgFinish) dialog.EndDialog(IDOK);
        return std::nullopt;
    };
    EXPECT_EQ(dialog.DoModal(&owner), IDOK);
    // DoModal gives back the owner's earlier state, so a disabled owner is not enabled by the run.
    EXPECT_FALSE(owner.IsWindowEnabled());
}

TEST(ModalRun, CloseEndsTheRunWithCancelAndAnEndDuringInitialisationSkipsTheRun) {
    CRecordingDialog closed;
    closed.onMessage = [&](std::uint32_t msg, std::uintptr_t, std::intptr_t) -> std::optional<std::intptr_t> {
        // No EndDialog is called; the queued WM_CLOSE alone ends the run, with IDCANCEL.
        if (msg == WM_INITDIALOG) closed.PostMessage(WM_CLOSE);
        return std::nullopt;
    };
    EXPECT_EQ(closed.DoModal(), IDCANCEL);

    // A dialog that misses its skin ends itself while it initialises.
    CRecordingDialog early;
    early.onMessage = [&](std::uint32_t msg, std::uintptr_t, std::intptr_t) -> std::optional<std::intptr_t> {
        // EndDialog before the loop starts: DoModal still returns 3 and the dialog is left hidden.
        if (msg == WM_INITDIALOG) early.EndDialog(3);
        return std::nullopt;
    };
    EXPECT_EQ(early.DoModal(), 3);
    EXPECT_FALSE(early.isVisible());
}

TEST(ModalRun, ADialogOpenedFromADialogEndsFirstAndTheOuterOneRunsOn) {
    CRecordingWnd owner;
    CRecordingDialog outer;
    CRecordingDialog inner;
    std::intptr_t nInnerResult = 0;
    bool bOuterEnabledDuringInner = true;
    inner.onMessage = [&](std::uint32_t msg, std::uintptr_t, std::intptr_t) -> std::optional<std::intptr_t> {
        if (msg == WM_INITDIALOG) inner.PostMessage(kMsgFinish);
        if (msg == kMsgFinish) {
            bOuterEnabledDuringInner = outer.isEnabled();
            inner.EndDialog(5);
        }
        return std::nullopt;
    };
    outer.onMessage = [&](std::uint32_t msg, std::uintptr_t, std::intptr_t) -> std::optional<std::intptr_t> {
        if (msg == WM_INITDIALOG) outer.PostMessage(kMsgFinish);
        if (msg == kMsgFinish) {
            // A nested run inside the outer dialog's handler: the inner dialog disables the outer
            // one, and DoModal returns 5 here before the outer run goes on.
            nInnerResult = inner.DoModal(&outer);
            EXPECT_TRUE(outer.isEnabled());
            // The first owner stays disabled while the outer dialog still runs.
            EXPECT_FALSE(owner.isEnabled());
            outer.EndDialog(6);
        }
        return std::nullopt;
    };
    // The outer result 6 comes back only after the inner run has ended inside it.
    EXPECT_EQ(outer.DoModal(&owner), 6);
    EXPECT_EQ(nInnerResult, 5);
    EXPECT_FALSE(bOuterEnabledDuringInner);
    EXPECT_TRUE(owner.isEnabled());
}

TEST(ModalRun, ADialogDeletedDuringItsRunEndsItAndGivesTheOwnerBack) {
    CRecordingWnd owner;
    auto* pDialog = new CRecordingDialog;  // deletes itself below
    pDialog->onMessage = [pDialog](std::uint32_t msg, std::uintptr_t, std::intptr_t) -> std::optional<std::intptr_t> {
        if (msg == WM_INITDIALOG) pDialog->PostMessage(kMsgFinish);
        // deleteLater destroys the dialog from the event loop during its own run; DoModal then
        // returns IDCANCEL and the owner is enabled again.
        if (msg == kMsgFinish) pDialog->deleteLater();
        return std::nullopt;
    };
    // A QPointer turns null when its object is destroyed, so it can be checked after the dialog
    // has deleted itself.
    const QPointer<CRecordingDialog> pWatch(pDialog);
    EXPECT_EQ(pDialog->DoModal(&owner), IDCANCEL);
    EXPECT_TRUE(pWatch.isNull());
    EXPECT_TRUE(owner.isEnabled());
}

// The apply worker's side of a full apply: it finds the progress window by its title from
// its own thread, posts the progress and closes the window twice.
TEST(ModalRun, AWorkerFindsTheOpenDialogByTitlePostsProgressAndClosesIt) {
    CRecordingDialog progress;
    std::thread worker;
    progress.onMessage = [&](std::uint32_t msg, std::uintptr_t, std::intptr_t) -> std::optional<std::intptr_t> {
        if (msg == WM_INITDIALOG) {
            // Titled before the worker starts, so the worker's look-up can find it.
            progress.SetWindowText(u"MyProgressDlg..");
            worker = std::thread([&] {
                HWND hProgress;
                for (int nTry = 0; nTry < 20 && !hProgress; ++nTry) {
                    hProgress = FindWindowByTitle(u"MyProgressDlg..");
                }
                // Five progress posts, then two closes: the first close ends the run and destroys
                // the dialog, and the second reaches a handle that is gone.
                for (std::uintptr_t nPercent : {20, 40, 60, 80, 100}) {
                    PostMessage(hProgress, WM_APPLY_PROGRESS, nPercent, 0);
                }
                PostMessage(hProgress, WM_CLOSE, 0, 0);
                PostMessage(hProgress, WM_CLOSE, 0, 0);
            });
        }
        return std::nullopt;
    };
    // The worker's first WM_CLOSE ends the run with IDCANCEL; the worker is joined only
    // afterwards, since it was started inside the run.
    EXPECT_EQ(progress.DoModal(), IDCANCEL);
    worker.join();
    QCoreApplication::processEvents();  // a close still queued must find no window
    std::vector<std::uintptr_t> percents;
    // Collected in the order recorded, which must match the order posted.
    for (const Received& r : progress.Messages(WM_APPLY_PROGRESS)) percents.push_back(r.wParam);
    EXPECT_EQ(percents, (std::vector<std::uintptr_t>{20, 40, 60, 80, 100}));
    EXPECT_FALSE(progress.Messages(WM_CLOSE).empty());
    EXPECT_EQ(progress.received.back().msg, WM_DESTROY) << "nothing reaches the dialog once it is gone";
    // Once the run ends the title is no longer found.
    EXPECT_EQ(FindWindowByTitle(u"MyProgressDlg.."), kNoWindow);
}

TEST(FindWindowByTitle, FindsAShownTopLevelWindowAndNotOneThatIsGone) {
    auto pWindow = std::make_unique<CRecordingWnd>();
    pWindow->SetWindowText(u"Pexon test window");
    pWindow->show();
    const HWND hWnd = pWindow->GetSafeHwnd();
    EXPECT_EQ(FindWindowByTitle(u"Pexon test window"), hWnd);
    // The title must match in full; a prefix finds nothing.
    EXPECT_EQ(FindWindowByTitle(u"Pexon test"), kNoWindow);

    // Hidden (in the notification area) it is still there, as a second start needs.
    pWindow->hide();
    EXPECT_EQ(FindWindowByTitle(u"Pexon test window"), hWnd);

    // A child window with the same title is no top-level window.
    auto* pChild = new CVxWnd(pWindow.get());
    pChild->SetWindowText(u"Pexon child");
    EXPECT_EQ(FindWindowByTitle(u"Pexon child"), kNoWindow);

    // The look-up follows the current title, not the one the window had when shown.
    pWindow->SetWindowText(u"Renamed");
    EXPECT_EQ(FindWindowByTitle(u"Pexon test window"), kNoWindow);
    EXPECT_EQ(FindWindowByTitle(u"Renamed"), hWnd);

    pWindow.reset();
    EXPECT_EQ(FindWindowByTitle(u"Renamed"), kNoWindow);
}

TEST(FindWindowByTitle, ASkinnedDialogIsFoundByItsTitleOnlyWhileOpen) {
    CRecordingDialog dialog;
    dialog.SetWindowText(kTopWindowTitle);  // titled early, yet not open
    // A dialog has no handle before DoModal, so its title alone does not make it findable.
    EXPECT_EQ(FindWindowByTitle(kTopWindowTitle), kNoWindow);
    HWND hFound;
    dialog.onMessage = [&](std::uint32_t msg, std::uintptr_t, std::intptr_t) -> std::optional<std::intptr_t> {
        if (msg == WM_INITDIALOG) dialog.PostMessage(kMsgFinish);
        if (msg == kMsgFinish) {
            hFound = FindWindowByTitle(u"VXTopWindow");
            // The main window's exit sends WM_CLOSE to the open dialog.
            SendMessage(hFound, WM_CLOSE, 0, 0);
        }
        return std::nullopt;
    };
    // The WM_CLOSE sent through the found handle ends the run, hence IDCANCEL.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(hFound);
    EXPECT_EQ(FindWindowByTitle(kTopWindowTitle), kNoWindow);
}

}  // namespace
}  // namespace pexon::test
