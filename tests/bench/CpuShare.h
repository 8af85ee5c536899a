// The process's CPU time, and the share of one core it uses while the event loop runs: for
// the benchmarks that measure what an animating window costs.
#pragma once

#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <string>

namespace pexon::bench {

// User and system time of the whole process (the painter's helper threads count too).
inline double CpuSeconds() {
    rusage use{};
    ::getrusage(RUSAGE_SELF, &use);
    return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) + double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// CPU time over wall time while the event loop runs for `ms`, as a percentage of one core.
inline double CpuShare(int ms) {
    QElapsedTimer wall;
    const double cpu0 = CpuSeconds();
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return 100.0 * (CpuSeconds() - cpu0) / (double(wall.nsecsElapsed()) / 1e9);
}

// The main of a preview benchmark: offscreen, over the catalogue of `programFolder`; with
// --cpu the share of a core the animation costs, else the per-step benchmarks.
inline int PreviewBenchMain(int argc, char** argv, const char* programFolder, const std::function<int()>& runCpuShare) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gVar.ProgramFolder = programFolder;
    if (DataInit() != 1) return 1;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--cpu") return runCpuShare();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

}  // namespace pexon::bench
