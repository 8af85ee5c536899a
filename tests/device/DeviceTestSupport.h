// Shared set-up of the device tests: the virtual HID library loaded as the program loads it,
// a state folder of their own per test, the reference catalogue in gVar, recorded log lines,
// plain boxes and pauses, and a window system that records what the device code posts.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "app/Log.h"
#include "app/LogHooks.h"
#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"
#include "device/HidDrv.h"
#include "hidport/sim/SimControl.h"
#include "platform/PlainBox.h"
#include "platform/Text.h"
#include "platform/WindowMessages.h"
#include "tests/support/VirtualDevices.h"

namespace pexon::test {

// One recorded post; hWnd keeps only the handle's value, so tests compare it with
// RecordingWindows::kMain.value.
struct PostedMessage {
    uint64_t hWnd;
    uint32_t msg;
    uintptr_t wParam;
};

// Windows as the device code sees them: one progress window that can be "open" or not, one
// main window; every post is recorded.
class RecordingWindows : public WindowSystem {
public:
    // Fixed handle values: IsWindow recognises only these two, and only kMain while the progress
    // window is closed.
    static constexpr HWND kProgress{101};
    static constexpr HWND kMain{102};

    // Tests set this to make FindWindowByTitle and IsWindow see the progress window.
    bool progressOpen = false;

    // Posts can come from the mouse driver's service thread, so recording is locked; lParam is
    // dropped and the post always reports success.
    bool PostMessage(HWND hWnd, uint32_t msg, uintptr_t wParam, intptr_t) override {
        std::lock_guard lock(m_lock);
        m_posts.push_back({hWnd.value, msg, wParam});
        return true;
    }
    intptr_t SendMessage(HWND, uint32_t, uintptr_t, intptr_t) override { return 0; }
    // Only the exact title, and only while progressOpen is set, finds the progress window;
    // anything else gets kNoWindow.
    HWND FindWindowByTitle(std::u16string_view title) override {
        return progressOpen && title == u"MyProgressDlg.." ? kProgress : kNoWindow;
    }
    bool IsWindow(HWND hWnd) override { return hWnd == kMain || (progressOpen && hWnd == kProgress); }

    // Returns a copy under the lock, so a test can poll while another thread keeps posting.
    std::vector<PostedMessage> Posts() {
        std::lock_guard lock(m_lock);
        return m_posts;
    }

private:
    std::mutex m_lock;
    std::vector<PostedMessage> m_posts;
};

// Reads the whole file unchanged; a file that cannot be opened gives an empty string, which lets
// callers poll for a file not yet written.
inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so pattern then holds the created folder's path.
        std::string pattern = (std::filesystem::temp_directory_path() / "pexon-device-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        UseVirtualDevices(m_folder, HIDPORT_SIM_LIBRARY);
        ::unsetenv("PEXON_HID_TRACE");
        m_control = std::make_unique<sim::CSimControl>(m_folder);

        gVar.ProgramFolder = PEXON_TEST_DATA;
        // The box handler is set before DataInit so boxes it raises are caught, then cleared just
        // after.
        SetPlainBoxHandler([this](std::u16string_view caption, std::u16string_view text) {
            std::lock_guard lock(m_lock);
            m_boxes.push_back(Utf16ToUtf8(caption) + ": " + Utf16ToUtf8(text));
        });
        ASSERT_EQ(DataInit(), 1);
        m_boxes.clear();
        LogOpen(1);
        SetLogDebugOutput([this](std::string_view line) {
            std::lock_guard lock(m_lock);
            // Keeps each log line without its first four characters: "abcdText" is stored as
            // "Text"; shorter lines are kept whole.
            m_log.emplace_back(line.size() >= 4 ? line.substr(4) : line);
        });
        SetSleepHandler([this](unsigned ms) {
            std::lock_guard lock(m_lock);
            m_sleeps.push_back(ms);
        });
        SetWindowSystem(&m_windows);
    }

    // The hooks are undone before the folder is removed, so nothing recorded or posted reaches a
    // finished test.
    void TearDown() override {
        SetWindowSystem(nullptr);
        SetSleepHandler({});
        SetLogDebugOutput({});
        LogReset();
        SetPlainBoxHandler({});
        ::unsetenv("PEXON_SIM_DIR");
        ::unsetenv("PEXON_HID_TRACE");
        std::filesystem::remove_all(m_folder);
    }

    std::vector<std::string> Log() {
        std::lock_guard lock(m_lock);
        return m_log;
    }
    // Logged needs a whole-line match; LoggedStartingWith accepts a prefix.
    bool Logged(std::string_view line) {
        const auto log = Log();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    bool LoggedStartingWith(std::string_view start) {
        const auto log = Log();
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.starts_with(start); });
    }
    std::vector<std::string> Boxes() {
        std::lock_guard lock(m_lock);
        return m_boxes;
    }
    std::vector<unsigned> Sleeps() {
        std::lock_guard lock(m_lock);
        return m_sleeps;
    }
    void ClearRecords() {
        std::lock_guard lock(m_lock);
        m_log.clear();
        m_boxes.clear();
        m_sleeps.clear();
    }
    // A non-empty error from the virtual device control fails the test but still returns whatever
    // state was read.
    nlohmann::json State(sim::SimKind kind) {
        nlohmann::json state;
        EXPECT_EQ(m_control->State(kind, state), "");
        return state["state"];
    }

    std::filesystem::path m_folder;
    std::unique_ptr<sim::CSimControl> m_control;
    RecordingWindows m_windows;

private:
    // Guards the three records below, which the hooks can fill from other threads.
    std::mutex m_lock;
    std::vector<std::string> m_log;
    std::vector<std::string> m_boxes;
    std::vector<unsigned> m_sleeps;
};

}  // namespace pexon::test
