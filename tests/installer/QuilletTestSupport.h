// Helpers for Quillet's tests: temporary folders, a fast clock, captured standard error,
// child processes (for lower rights and resource limits), and a stand-in setup wizard window.
#pragma once

#include "installer/registry/Registry.h"
#include "installer/system/Clock.h"
#include "installer/system/WindowMarkers.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace pexon::quillet::test {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// A folder of its own for one test, readable by everyone (so a child with lower rights can
// reach it), removed with everything in it afterwards.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// A clock whose waits are short: Sleep(d) really waits d / nScale (so other processes and
// threads still act during it) but counts as d of program time, while time spent outside
// Sleep counts as it is. Program time is thus the waits' full length plus the real work,
// whatever the load of the machine stretches a short real wait into.
class ScaledClock final : public Clock {
public:
    explicit ScaledClock(double nScale);
    milliseconds Now() const override;
    void Sleep(milliseconds duration) override;

private:
    using Steady = std::chrono::steady_clock;
    const double m_nScale;
    const Steady::time_point m_start;
    mutable std::mutex m_mutex;
    milliseconds m_slept{0};            // program time spent in Sleep
    Steady::duration m_realAsleep{0};  // real time spent in Sleep
};

// Sends this process's standard error into `file` until Finish (or destruction).
class StderrCapture {
public:
    explicit StderrCapture(fs::path file);
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    // Restores standard error and gives what was written meanwhile.
    std::string Finish();

private:
    fs::path m_file;
    int m_savedFd;
};

struct ChildOutcome {
    bool bSkipped = false;  // lower rights could not be had
    bool bExitedNormally = false;
    int nExitCode = -1;
    std::string payload;  // what the body returned (or why it was skipped)
    std::string stderrText;  // what the child wrote to standard error
};

// Runs `body` in a forked child process and gives back the string it returns and what it
// wrote to standard error (which goes through a pipe, so file size limits do not touch it). With
// `bUnprivileged`, a child started as root first becomes the user nobody, as a program
// started without administrator rights would be.
ChildOutcome RunInChild(const std::function<std::string()>& body, bool bUnprivileged = false);

// A live process with a top-level window of the class: a child process that announces the
// window through WindowMarker and keeps running until the object ends (or it is killed).
class ScopedWizardWindow {
public:
    explicit ScopedWizardWindow(const fs::path& markerFolder, std::u16string_view className = u"TWizardForm");
    ~ScopedWizardWindow();
    ScopedWizardWindow(const ScopedWizardWindow&) = delete;
    ScopedWizardWindow& operator=(const ScopedWizardWindow&) = delete;

    bool Ok() const { return m_bReady; }
    pid_t Pid() const { return m_pid; }
    // Kills the process without letting it remove its marker, as a crash would, and waits
    // until it has died; it stays a zombie until Reap.
    void KillWithoutCleanup();
    void Reap();

private:
    pid_t m_pid = -1;
    int m_holdFd = -1;
    bool m_bReady = false;
};

// Passes everything to another registry and notes the clock's time of every SetValue.
class TimedRegistry final : public Registry {
public:
    TimedRegistry(Registry& inner, const Clock& clock) : m_inner(inner), m_clock(clock) {}
    LSTATUS CreateKey(RegRoot root, std::u16string_view subKey, RegKeyHandle& hKey) override;
    LSTATUS OpenKey(RegRoot root, std::u16string_view subKey, RegKeyHandle& hKey) override;
    LSTATUS SetValue(RegKeyHandle hKey, std::u16string_view name, DWORD type,
                     std::span<const std::uint8_t> data) override;
    LSTATUS QueryValue(RegKeyHandle hKey, std::u16string_view name, DWORD& type,
                       std::vector<std::uint8_t>& data) override;
    LSTATUS CloseKey(RegKeyHandle hKey) override;

    const std::vector<milliseconds>& SetTimes() const { return m_setTimes; }

private:
    Registry& m_inner;
    const Clock& m_clock;
    std::vector<milliseconds> m_setTimes;
};

std::vector<std::uint8_t> ReadFileBytes(const fs::path& path);
std::string ReadFileText(const fs::path& path);
// Every path below `root`, relative to it, sorted.
std::vector<std::string> ListTree(const fs::path& root);

}  // namespace pexon::quillet::test
