// CProgressDlg: the fill follows WM_APPLY_PROGRESS, an apply worker finds it by its title and
// closes it, and it closes itself when its skin is missing.
#include "ControlsTest.h"

#include "platform/WindowMessages.h"
#include "ui/controls/ProgressDlg.h"
#include "ui/controls/Skin.h"

#include <QCoreApplication>
#include <QTimer>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ostream>
#include <thread>

namespace pexon::test {
namespace {

using CRecordingProgressDlg = CRecording<CProgressDlg>;

struct FillCase {
    std::intptr_t nSent;
    int nPos;
    int nFillEnd;
};
void PrintTo(const FillCase& row, std::ostream* pOut) { *pOut << "sent_" << row.nSent; }

class ProgressFillTest : public ControlsTest, public testing::WithParamInterface<FillCase> {};

TEST_P(ProgressFillTest, PositionSetsTheFillEnd) {
    const FillCase& c = GetParam();
    CProgressDlg dlg;
    dlg.ConfigureForApply(u"Writing");
    ASSERT_TRUE(dlg.Create());
    dlg.SendMessage(WM_APPLY_PROGRESS, 30, 0);
    dlg.SendMessage(WM_APPLY_PROGRESS, std::uintptr_t(c.nSent), 0);
    EXPECT_EQ(dlg.GetPos(), c.nPos);
    EXPECT_EQ(dlg.FillEnd(), c.nFillEnd);
}

// The span runs from 45 to 486: (486 − 45) · p div 100 + 45.
INSTANTIATE_TEST_SUITE_P(Fill, ProgressFillTest,
                         testing::Values(FillCase{0, 0, 45}, FillCase{50, 50, 265},
                                         FillCase{99, 99, 481}, FillCase{100, 100, 486},
                                         FillCase{101, 0, 45}, FillCase{-1, 0, 45}));

class ProgressDlgTest : public ControlsTest {};

TEST_F(ProgressDlgTest, DrawsTheFillUpToThePosition) {
    const QImage background = CSkin::Instance().Image(u"progress_nr.png").convertToFormat(QImage::Format_ARGB32);
    const QImage fill = CSkin::Instance().Image(u"progress_ov.png").convertToFormat(QImage::Format_ARGB32);
    const QPoint probe(300, 112);
    ASSERT_NE(background.pixelColor(probe), fill.pixelColor(probe)) << "the probe tells them apart";

    CProgressDlg dlg;
    dlg.ConfigureForApply(u"Writing");
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.size(), background.size());
    EXPECT_EQ(dlg.GetWindowText(), u"MyProgressDlg..");
    EXPECT_EQ(Shot(dlg).pixelColor(probe), background.pixelColor(probe));
    dlg.SendMessage(WM_APPLY_PROGRESS, 100, 0);
    EXPECT_EQ(Shot(dlg).pixelColor(probe), fill.pixelColor(probe));
    dlg.SendMessage(WM_APPLY_PROGRESS, 50, 0);  // fill ends at 265
    EXPECT_EQ(Shot(dlg).pixelColor(probe), background.pixelColor(probe));
    EXPECT_EQ(Shot(dlg).pixelColor(QPoint(200, 112)), fill.pixelColor(QPoint(200, 112)));
    // The fill ends round: its cap is filled throughout, the corner of a square cut is not.
    const QPoint cap(248, 112), corner(264, 104);
    ASSERT_NE(background.pixelColor(cap), fill.pixelColor(cap));
    ASSERT_NE(background.pixelColor(corner), fill.pixelColor(corner));
    EXPECT_EQ(Shot(dlg).pixelColor(cap), fill.pixelColor(cap));
    EXPECT_EQ(Shot(dlg).pixelColor(corner), background.pixelColor(corner));
}

TEST_F(ProgressDlgTest, WorkerFindsItByTitlePostsProgressAndClosesIt) {
    CRecordingProgressDlg dlg;
    dlg.ConfigureForApply(u"Writing");
    bool bFound = false;
    std::atomic<bool> bWorkerDone{false};
    // What an apply worker does: look for the window, report, close it twice.
    std::thread worker([&bFound, &bWorkerDone] {
        HWND hWnd = kNoWindow;
        // Up to ten seconds: on a loaded machine the window can take more than one to show,
        // and a worker that gave up would leave the modal loop running for ever.
        for (int nTry = 0; nTry < 200 && !hWnd; ++nTry) {
            hWnd = FindWindowByTitle(kProgressDlgTitle);
            if (!hWnd) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        bFound = bool(hWnd);
        for (int nPercent = 20; nPercent <= 100; nPercent += 20) {
            PostMessage(hWnd, WM_APPLY_PROGRESS, std::uintptr_t(nPercent), 0);
        }
        SendMessage(hWnd, WM_CLOSE, 0, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        SendMessage(hWnd, WM_CLOSE, 0, 0);  // the window is gone, or going: answered either way
        bWorkerDone = true;
    });
    EXPECT_EQ(dlg.DoModal(parent.get()), IDCANCEL);
    // The window thread goes on taking messages, as the program's does after the window: a
    // slow machine has the second close sent before the window is gone, and it waits for an
    // answer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bWorkerDone.load(); }, 10000));
    worker.join();
    EXPECT_TRUE(bFound);
    std::vector<std::uintptr_t> percents;
    for (const Received& r : dlg.Messages(WM_APPLY_PROGRESS)) {
        percents.push_back(r.wParam);
    }
    EXPECT_EQ(percents, (std::vector<std::uintptr_t>{20, 40, 60, 80, 100}));
    EXPECT_EQ(dlg.GetPos(), 100);
    EXPECT_FALSE(FindWindowByTitle(kProgressDlgTitle));
}

TEST_F(ProgressDlgTest, KeysDoNotCloseItButItsCloseButtonDoes) {
    CProgressDlg dlg;
    dlg.ConfigureForApply(u"Writing");
    bool bOpenAfterKeys = false;
    QTimer::singleShot(0, [&] {
        for (const auto key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space}) {
            QTest::keyClick(&dlg, key);
        }
        QCoreApplication::processEvents();
        bOpenAfterKeys = dlg.IsModalRunning() && dlg.isVisible();
        // The close button at (489, 8), 20 × 15.
        QTest::mouseClick(dlg.windowHandle(), Qt::LeftButton, {}, QPoint(495, 14));
    });
    EXPECT_EQ(dlg.DoModal(parent.get()), IDCANCEL);
    EXPECT_TRUE(bOpenAfterKeys);
}

TEST_F(ProgressDlgTest, MissingSkinClosesItWithAMessage) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("pexon-progress-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "skins");
    std::filesystem::copy_file(std::filesystem::path(PEXON_TEST_PROGRAM) / "skins" / "progress_nr.png",
                               folder / "skins" / "progress_nr.png");
    gVar.ProgramFolder = folder;
    CProgressDlg dlg;
    dlg.ConfigureForApply(u"Writing");
    EXPECT_EQ(dlg.DoModal(parent.get()), IDCANCEL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"ProgressDlg skin loss");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace pexon::test
