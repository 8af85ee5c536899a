// A macro library in a temporary folder of its own, with the catalogue values, texts and log
// of a small configuration set directly, and the messages and log lines recorded.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Log.h"
#include "app/LogHooks.h"
#include "app/TextTable.h"
#include "catalogue/GlobalVars.h"
#include "macro/MacroFiles.h"
#include "macro/MacroLibrary.h"
#include "platform/PlainBox.h"

namespace pexon::test {

// Keeps every ShowMsg text and every ConfirmMsg question. Each ConfirmMsg answers with confirm,
// which is true unless a test changes it.
class RecordingMessages : public LibraryMessages {
public:
    void ShowMsg(std::u16string_view text) override { shown.emplace_back(text); }
    bool ConfirmMsg(std::u16string_view text) override {
        asked.emplace_back(text);
        return confirm;
    }
    std::vector<std::u16string> shown;
    std::vector<std::u16string> asked;
    bool confirm = true;
};

// Counts ClearEventList calls and keeps the name of each macro passed to ShowMacro, in call order.
class RecordingEditor : public LibraryEditor {
public:
    void ClearEventList() override { ++clears; }
    void ShowMacro(const MacroRecord& record) override { shown.push_back(MacroName(record)); }
    int clears = 0;
    std::vector<std::u16string> shown;
};

// Gives the library's message keys short texts, so tests can compare the messages shown or asked.
inline constexpr const char* kTestTexts =
    "<text><config>"
    "<tc_ms16>bad macro name</tc_ms16><tc_ms17>bad folder name</tc_ms17>"
    "<tc_macro_msg8>name used</tc_macro_msg8><tc_macro_msg18>macro assigned</tc_macro_msg18>"
    "<tc_msg6>really delete?</tc_msg6>"
    "</config></text>";

class LibraryFixture : public ::testing::Test {
protected:
    // Order matters here. The folder and globals must be set before the library is used, and the
    // hooks are swapped before LogOpen so every log line lands in m_log. Only "data" is created,
    // not "data/Mac". The box hook discards everything.
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "pexon-macro-XXXXXX").string();
        // mkdtemp replaces the X's in place, which is why it gets the string's own buffer. A
        // failed ASSERT ends SetUp, so the test body is skipped.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_top = tmpl;
        m_data = m_top / "data";
        std::filesystem::create_directories(m_data);
        m_mac = m_data / "Mac";
        gVar.DataFolder = m_data;
        // The hardware limits set below (8 slots, 32 events, 65535 loops) and these gVar values
        // are globals; TearDown resets them for the next test.
        gVar.MacroDir = 1;
        gVar.MacroHasMsKey = 0x7F;
        gVar.Debug = 0;
        hwParam = HwParam{};
        hwParam.nMacroSlots = 8;
        hwParam.nMaxEvents = 32;
        hwParam.nMaxLoop = 65535;
        Texts().LoadFromBytes(kTestTexts);
        m_previousLog = SetLogDebugOutput([this](std::string_view line) { m_log.emplace_back(line); });
        m_previousBox = SetPlainBoxHandler([](std::u16string_view, std::u16string_view) {});
        LogOpen(1);
        // Pre-increment from 0x100, so the first id handed out is 0x101.
        m_library.SetIdSource([this] { return ++m_nextId; });
        m_library.SetEditor(&m_editor);
    }

    // Undoes SetUp. Directories get mode 0755 again, without following symlinks, so a folder a
    // test made unreadable cannot stop remove_all. The error_code overloads keep cleanup from
    // throwing.
    void TearDown() override {
        LogReset();
        SetLogDebugOutput(std::move(m_previousLog));
        SetPlainBoxHandler(std::move(m_previousBox));
        Texts().Clear();
        gVar.DataFolder.clear();
        gVar.MacroDir = 0;
        gVar.MacroHasMsKey = 0;
        hwParam = HwParam{};
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(m_top, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec)) ::chmod(it->path().c_str(), 0755);
        }
        std::filesystem::remove_all(m_top, ec);
    }

    // The default events are a press of 'A' with a 20 ms pause, then its release.
    static MacroRecord Record(std::u16string_view name, uint32_t id, std::vector<MacroEvent> events = {{'A', 1, 20}, {'A', 0, 0}}) {
        MacroRecord r = NewMacroRecord(name, id);
        for (size_t i = 0; i < events.size(); ++i) r.events[i] = events[i];
        return r;
    }

    // A .mck file written straight to disk, as another program or an older run left it.
    static void WriteMck(const std::filesystem::path& path, const MacroRecord& record) {
        std::filesystem::create_directories(path.parent_path());
        const MacroBytes bytes = EncodeMacroFile(record);
        WriteBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    static void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // A file shorter than kMacroRecordSize fails the expectation and gives EmptyMacroRecord. Of a
    // longer file, only the first kMacroRecordSize bytes are decoded.
    static MacroRecord ReadMck(const std::filesystem::path& path) {
        const std::vector<uint8_t> bytes = ReadBytes(path);
        EXPECT_GE(bytes.size(), kMacroRecordSize) << path;
        if (bytes.size() < kMacroRecordSize) return EmptyMacroRecord();
        return DecodeMacroFile(std::span<const uint8_t, kMacroRecordSize>(bytes.data(), kMacroRecordSize));
    }

    // Labels of the tree, depth first, folders as "name/".
    std::vector<std::string> TreeLabels() const {
        std::vector<std::string> labels;
        CMacroTree::ForEach(m_library.Tree().Root(), [&](const CTreeItem& item) {
            if (!item.Parent()) return;
            std::string path;
            for (const CTreeItem* p = &item; p->Parent(); p = p->Parent()) {
                std::string part(p->data.label.begin(), p->data.label.end());
                if (p->IsFolder()) part += "/";
                path = part + path;
            }
            labels.push_back(path);
        });
        return labels;
    }

    // Every file and folder under the temporary top folder, relative to it.
    std::vector<std::string> DiskEntries() const {
        std::vector<std::string> entries;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(m_top, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            entries.push_back(std::filesystem::relative(it->path(), m_top).string());
        }
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    CTreeItem* Find(std::u16string_view label, CTreeItem* parent = nullptr) {
        return m_library.Tree().FindChild(parent, label);
    }

    // True if any recorded log line contains text as a substring.
    bool LogHas(const std::string& text) const {
        for (const std::string& line : m_log) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::filesystem::path m_top, m_data, m_mac;
    RecordingMessages m_messages;
    RecordingEditor m_editor;
    MacroList m_list;
    // Declared after m_list and m_messages, so both exist when the library's constructor receives
    // them; members are built in declaration order.
    CMacroLibrary m_library{m_list, m_messages};
    uint32_t m_nextId = 0x100;
    std::vector<std::string> m_log;
    LogDebugOutput m_previousLog;
    PlainBoxHandler m_previousBox;
};

}  // namespace pexon::test
