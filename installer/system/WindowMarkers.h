// Top-level windows on systems without a Windows window manager to ask. A running installer
// announces each of its top-level windows with a marker file in one folder:
//
//     <folder>/<class name>.<pid>      holding "<pid>\n" or "<pid> <start time>\n"
//
// where <start time> is field 22 of /proc/<pid>/stat. A marker counts only while its process
// runs (a zombie does not) and, when the start time is given, only while that pid still
// names the same process; so a marker left behind by a crash never keeps anyone waiting.
#pragma once

#include "installer/system/TopLevelWindowFinder.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace pexon::quillet {

class MarkerWindowFinder final : public TopLevelWindowFinder {
public:
    explicit MarkerWindowFinder(std::filesystem::path folder);
    // A missing or unreadable folder means no windows.
    bool FindWindowOfClass(std::u16string_view className) const override;

private:
    std::filesystem::path m_folder;
};

// Announces one top-level window of the calling process for as long as the object lives.
class WindowMarker {
public:
    // Writes the marker, creating the folder when needed. Gives nullopt and sets `ec` when the
    // class name cannot name a file (empty, "." or "..", '/', control characters, more than
    // 200 bytes) or the folder cannot be written.
    static std::optional<WindowMarker> Register(const std::filesystem::path& folder, std::u16string_view className,
                                                std::error_code& ec);
    ~WindowMarker();
    WindowMarker(WindowMarker&& other) noexcept;
    WindowMarker(const WindowMarker&) = delete;
    WindowMarker& operator=(const WindowMarker&) = delete;
    WindowMarker& operator=(WindowMarker&&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    WindowMarker(std::filesystem::path path, long nOwnerPid);
    std::filesystem::path m_path;
    long m_nOwnerPid;
};

// Field 22 of /proc/<pid>/stat (clock ticks since boot), nullopt where it cannot be read.
std::optional<unsigned long long> ProcessStartTime(long pid);

// Whether process `pid` runs and is no zombie; with `startTime`, also whether it is still the
// process that started then.
bool IsProcessRunning(long pid, std::optional<unsigned long long> startTime);

}  // namespace pexon::quillet
