// The programs running on the machine, read from /proc, as the profile auto-switch matches
// them against the program a profile names.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pexon {

// One running process by the three names a user may know it by. A name that cannot be read
// is empty.
struct RunningProcess {
    int pid = 0;
    // /proc/PID/comm: the kernel's name of the process, at most 15 bytes. Wine sets it to the
    // Windows program's file name ("game.exe").
    std::u16string processName;
    // Base name of the /proc/PID/exe link; unreadable for other users' processes.
    std::u16string executableName;
    // Base name of argv[0], split on '/' and '\' alike: a program under Wine shows
    // "C:\Games\game.exe" there.
    std::u16string commandName;
};

// Where the list of running processes comes from (tests give a list of their own).
class ProcessSource {
public:
    virtual ~ProcessSource() = default;
    // Every running user process; kernel threads (no command line) are left out. Never fails:
    // a process that ends while it is read is left out or keeps the names read so far.
    virtual std::vector<RunningProcess> RunningProcesses() const = 0;
};

// The running processes as /proc (or a folder laid out like it) shows them.
class ProcProcessSource final : public ProcessSource {
public:
    explicit ProcProcessSource(std::filesystem::path procRoot = "/proc");
    std::vector<RunningProcess> RunningProcesses() const override;

private:
    std::filesystem::path m_procRoot;
};

// The last part of argv[0], split on '/' and '\' ("C:\Games\game.exe" → "game.exe").
std::u16string CommandBaseName(std::string_view argv0);

}  // namespace pexon
