// The keyboard picture's lighting preview: one step plus the repaint of the keys it changed, for
// every keyboard effect at its fastest speed, on the offscreen platform with the reference
// keyboard over the main window's background. Reported per step and as a share of the effect's
// timer period (goal: under 1 ms a step).
//   build/bin/keyboard_preview_bench --benchmark_counters_tabular=true
// With --cpu the program instead lets the window animate the costliest effects for ten seconds
// each on their own timer, and an idle window for as long, and prints the CPU time used as a
// share of one core (goal: under 5 %).
//   build/bin/keyboard_preview_bench --cpu
#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"
#include "preview/KeyboardPreview.h"
#include "tests/bench/CpuShare.h"
#include "ui/controls/Skin.h"
#include "ui/framework/VxWnd.h"
#include "ui/pages/keyboard/KBColorDlg.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using namespace pexon;
using bench::CpuSeconds;
using bench::CpuShare;

// The reference keyboard's LED index of its keypad Enter.
constexpr int kKeypadEnterLed = 130;

// The main window's background with the keyboard picture where the main window puts it.
class CStage final : public CVxWnd {
public:
    CStage() {
        m_background = CSkin::Instance().Image(u"main_nr.png");
        resize(m_background.isNull() ? QSize(1000, 650) : m_background.size());
        const Rect& r = gVar.kb.rcKB;
        const QRect at(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
        m_pKb = new CKBColorDlg(this);
        m_pKb->Create(at, CSkin::CutBackground(m_background, at), kKeypadEnterLed);
        show();
    }
    CKBColorDlg& Keyboard() { return *m_pKb; }

protected:
    void OnPaint(QPainter& dc) override { dc.drawImage(QPoint(0, 0), m_background); }

private:
    QImage m_background;
    CKBColorDlg* m_pKb = nullptr;
};

struct Effect {
    const char* szName;
    int e, s;
};
// Each effect at the speed with the shortest period (and most keys changing per step).
constexpr Effect kEffects[] = {
    {"static", 0, 1},      {"breathing", 1, 4},   {"colour_cycle", 2, 5}, {"column_wave", 3, 4},
    {"ring_wave", 4, 4},   {"frames", 9, 4},      {"trail", 10, 5},       {"twinkle", 11, 5},
    {"rain", 12, 4},
};

KeyboardPreview Record(const Effect& fx) {
    return BuildKeyboardPreview(KeyboardPreviewInputs{fx.e, 4, fx.s, 0x00FFFF, 0, 2, 15}).value_or(KeyboardPreview{});
}

void BM_StepAndRepaint(benchmark::State& state) {
    const Effect& fx = kEffects[state.range(0)];
    CStage stage;
    QCoreApplication::processEvents();
    CKBColorDlg& kb = stage.Keyboard();
    const KeyboardPreview rec = Record(fx);
    kb.SetPreview(rec);
    QCoreApplication::processEvents();
    // The process's CPU time, so the painter's helper threads count too.
    const double cpu0 = CpuSeconds();
    for (auto _ : state) {
        kb.SendMessage(WM_TIMER, kPreviewTimer);
        // The repaint of the keys the step changed, into the window's backing store.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::processEvents();
    }
    const auto nSteps = std::max<benchmark::IterationCount>(state.iterations(), 1);
    const double stepUs = 1e6 * (CpuSeconds() - cpu0) / double(nSteps);
    state.SetLabel(fx.szName);
    state.counters["step_us"] = stepUs;
    // The share of the timer's period one step takes (periods under 10 ms run at 10 ms).
    state.counters["period_pct"] = stepUs / (10.0 * std::max(rec.nInterval, 10));
}
BENCHMARK(BM_StepAndRepaint)->DenseRange(0, int(std::size(kEffects)) - 1)->Unit(benchmark::kMicrosecond);

int RunCpuShare() {
    constexpr int kMs = 10000;
    CStage stage;
    QCoreApplication::processEvents();
    std::printf("%-14s %8s\n", "window", "cpu_pct");
    std::printf("%-14s %8.2f\n", "idle", CpuShare(kMs));
    for (const Effect& fx : kEffects) {
        if (std::strcmp(fx.szName, "breathing") != 0 && std::strcmp(fx.szName, "ring_wave") != 0) continue;
        CKBColorDlg& kb = stage.Keyboard();
        kb.SetPreview(Record(fx));
        // A window that did not animate would measure nothing: watch a key change now and then.
        int nChanges = 0;
        KeyCell last = kb.Cell(0);
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (kb.Cell(0).colour != last.colour || kb.Cell(0).alpha != last.alpha) ++nChanges;
            last = kb.Cell(0);
        });
        watch.start(97);
        const double share = CpuShare(kMs);
        if (nChanges < 10) {
            std::fprintf(stderr, "%s did not animate\n", fx.szName);
            return 1;
        }
        std::printf("%-14s %8.2f\n", fx.szName, share);
    }
    stage.Keyboard().SetPreview(KeyboardPreview{});
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return pexon::bench::PreviewBenchMain(argc, argv, PEXON_PROGRAM_FOLDER, RunCpuShare); }
