// The mouse and pad pictures' lighting previews: one step plus its repaint for every effect at
// its fastest speed, on the offscreen platform with the reference pictures over the main
// window's background. Reported per step (CPU time of the process) and as a share of the
// effect's timer period (goal: under 1 ms a step).
//   build/bin/preview_bench --benchmark_counters_tabular=true
// With --cpu the program instead lets the window animate the costliest effects for ten seconds
// each on their own timer, and an idle window for as long, and prints the CPU time used as a
// share of one core (goal: under 5 %).
//   build/bin/preview_bench --cpu
// Another picture's effects join by a row in kEffects.
#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"
#include "preview/MousePreview.h"
#include "preview/PadPreview.h"
#include "tests/bench/CpuShare.h"
#include "ui/controls/Skin.h"
#include "ui/framework/VxWnd.h"
#include "ui/pages/buttons/KeyMarkDlg.h"
#include "ui/pages/pad/PadMarkDlg.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using namespace pexon;
using bench::CpuSeconds;
using bench::CpuShare;

// The main window's background with the mouse and the pad pictures where the main window
// puts them.
class CStage final : public CVxWnd {
public:
    CStage() {
        m_background = CSkin::Instance().Image(u"main_nr.png");
        resize(m_background.isNull() ? QSize(1000, 650) : m_background.size());
        const QPoint msAt(gVar.ptMsMarkDlg.x, gVar.ptMsMarkDlg.y);
        m_pMouse = new CKeyMarkDlg(this);
        m_pMouse->Create(msAt, CSkin::CutBackground(m_background, QRect(msAt, QSize(400, 400))));
        const QPoint padAt(gVar.pad.ptPadDlg.x, gVar.pad.ptPadDlg.y);
        m_pPad = new CPadMarkDlg(this);
        m_pPad->Create(padAt, CSkin::CutBackground(m_background, QRect(padAt, CSkin::Instance().Image(u"pad_nr.png").size())));
        show();
    }
    CKeyMarkDlg& Mouse() { return *m_pMouse; }
    CPadMarkDlg& Pad() { return *m_pPad; }

protected:
    void OnPaint(QPainter& dc) override { dc.drawImage(QPoint(0, 0), m_background); }

private:
    QImage m_background;
    CKeyMarkDlg* m_pMouse = nullptr;
    CPadMarkDlg* m_pPad = nullptr;
};

enum class Picture { Mouse, Pad };

struct Effect {
    const char* szName;
    Picture picture;
    int e, s, d;
};
// Each effect at its fastest speed.
constexpr Effect kEffects[] = {
    {"mouse_wave", Picture::Mouse, 0, 3, 1},       {"mouse_static", Picture::Mouse, 1, 3, 1},
    {"mouse_breathing", Picture::Mouse, 2, 3, 1},  {"mouse_comet_bounce", Picture::Mouse, 3, 3, 1},
    {"mouse_cycle", Picture::Mouse, 4, 3, 1},      {"mouse_alternating", Picture::Mouse, 6, 3, 1},
    {"mouse_stripes", Picture::Mouse, 8, 3, 2},    {"mouse_scroll", Picture::Mouse, 9, 3, 1},
    {"mouse_comet", Picture::Mouse, 10, 3, 1},     {"pad_running", Picture::Pad, 0, 3, 3},
    {"pad_static", Picture::Pad, 1, 3, 3},         {"pad_rotating", Picture::Pad, 2, 3, 4},
    {"pad_breathing", Picture::Pad, 3, 3, 3},      {"pad_stepping", Picture::Pad, 4, 3, 3},
    {"pad_cycle", Picture::Pad, 5, 3, 3},          {"pad_five_points", Picture::Pad, 6, 3, 3},
    {"pad_two_fronts", Picture::Pad, 7, 3, 3},     {"pad_random", Picture::Pad, 8, 3, 3},
    {"pad_flashing", Picture::Pad, 9, 3, 3},
};

LightPreviewInputs Inputs(const Effect& fx) {
    return {.effect = fx.e, .colours = {0x0000FF, 0x00FF00, 0xFF0000}, .speed = fx.s, .brightness = 256,
            .direction = fx.d};
}

// Hands the effect to its picture; returns the picture and the record's period.
std::pair<CLightPicture*, int> Start(CStage& stage, const Effect& fx) {
    if (fx.picture == Picture::Mouse) {
        stage.Mouse().SetPreview(BuildMousePreview(Inputs(fx)));
        return {&stage.Mouse(), stage.Mouse().Preview().Interval()};
    }
    stage.Pad().SetPreview(BuildPadPreview(Inputs(fx)));
    return {&stage.Pad(), stage.Pad().Preview().Interval()};
}

void BM_StepAndRepaint(benchmark::State& state) {
    const Effect& fx = kEffects[state.range(0)];
    CStage stage;
    QCoreApplication::processEvents();
    const auto [pPicture, nInterval] = Start(stage, fx);
    QCoreApplication::processEvents();
    const double cpu0 = CpuSeconds();
    for (auto _ : state) {
        pPicture->SendMessage(WM_TIMER, kLightPreviewTimer);
        // The repaint of the light's region into the window's backing store.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::processEvents();
    }
    const double stepUs = 1e6 * (CpuSeconds() - cpu0) / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.SetLabel(fx.szName);
    state.counters["step_us"] = stepUs;
    // The share of the timer's period one step takes; a light without a timer is stepped once
    // (shown against a 1 s period).
    state.counters["period_pct"] = stepUs / (10.0 * (nInterval > 0 ? nInterval : 1000));
}
BENCHMARK(BM_StepAndRepaint)->DenseRange(0, int(std::size(kEffects)) - 1)->Unit(benchmark::kMicrosecond);

int RunCpuShare() {
    constexpr int kMs = 10000;
    CStage stage;
    QCoreApplication::processEvents();
    std::printf("%-20s %8s %8s\n", "window", "cpu_pct", "steps");
    std::printf("%-20s %8.2f %8s\n", "idle", CpuShare(kMs), "-");
    // The fastest timers with the most pixels to blend: the mouse's wave (20 ms) and comet
    // (18 ms), the pad's running light (70 ms over the whole border).
    for (const char* szName : {"mouse_wave", "mouse_comet_bounce", "pad_running"}) {
        const Effect* pFx = std::find_if(std::begin(kEffects), std::end(kEffects),
                                         [szName](const Effect& fx) { return std::string(fx.szName) == szName; });
        const auto [pPicture, nInterval] = Start(stage, *pFx);
        const long nBefore = pPicture->StepsMade();
        const double share = CpuShare(kMs);
        const long nSteps = pPicture->StepsMade() - nBefore;
        // A window that did not animate would measure nothing.
        if (nSteps < kMs / nInterval / 4) {
            std::fprintf(stderr, "%s did not animate (%ld steps)\n", szName, nSteps);
            return 1;
        }
        std::printf("%-20s %8.2f %8ld\n", szName, share, nSteps);
        if (pFx->picture == Picture::Mouse) stage.Mouse().SetPreview({});
        else stage.Pad().SetPreview({});
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return pexon::bench::PreviewBenchMain(argc, argv, PEXON_PROGRAM_FOLDER, RunCpuShare); }
