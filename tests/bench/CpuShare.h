// The process's CPU time, and the share of one core it uses while the event loop runs: for
// the benchmarks that measure what an animating window costs.
#pragma once

#include <sys/resource.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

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

}  // namespace pexon::bench
