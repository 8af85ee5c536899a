// A catalogue of the test's own: Cfg.ini and Led.ini written into a fresh folder, DataInit run
// over it, and every plain box it raised recorded as "Caption: text".
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/Log.h"
#include "app/LogHooks.h"
#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"
#include "platform/PlainBox.h"
#include "platform/Text.h"

namespace pexon::test {

using Messages = std::vector<std::string>;

class CatalogueFolder {
public:
    CatalogueFolder() {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("pexon-catalogue-") + (info ? info->name() : "test") + "-XXXXXX";
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        std::string pattern = (std::filesystem::temp_directory_path() / name).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~CatalogueFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    CatalogueFolder(const CatalogueFolder&) = delete;
    CatalogueFolder& operator=(const CatalogueFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    void Write(std::string_view name, std::string_view bytes) const {
        std::ofstream file(m_path / name, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) throw std::runtime_error("cannot write " + std::string(name));
    }

private:
    std::filesystem::path m_path;
};

// Records plain boxes while it lives.
class BoxRecorder {
public:
    BoxRecorder() {
        m_previous = SetPlainBoxHandler([this](std::u16string_view caption, std::u16string_view text) {
            m_boxes.push_back(Utf16ToUtf8(caption) + ": " + Utf16ToUtf8(text));
        });
    }
    ~BoxRecorder() { SetPlainBoxHandler(std::move(m_previous)); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    const Messages& Boxes() const { return m_boxes; }
    void Clear() { m_boxes.clear(); }

private:
    Messages m_boxes;
    PlainBoxHandler m_previous;
};

// The options every test catalogue needs to read without a box: a data folder name and a
// known macro encoding.
inline constexpr std::string_view kQuietOptions = "appdir=PexonTest\nMacProtocol=1\n";

class CatalogueTest : public testing::Test {
protected:
    void SetUp() override {
        m_previousLog = SetLogDebugOutput([this](std::string_view line) { m_log.emplace_back(line); });
    }
    void TearDown() override {
        LogReset();
        SetLogDebugOutput(std::move(m_previousLog));
        gVar.ProgramFolder.clear();
    }

    // Writes Cfg.ini (and Led.ini when given), runs DataInit and returns its boxes.
    Messages Run(std::string_view cfg, std::string_view led = {}) {
        m_folder.Write("Cfg.ini", cfg);
        if (!led.empty()) m_folder.Write("Led.ini", led);
        return RunFolder();
    }

    Messages RunFolder() {
        gVar.ProgramFolder = m_folder.Path();
        BoxRecorder boxes;
        EXPECT_EQ(DataInit(), 1);
        return boxes.Boxes();
    }

    // A catalogue whose OPT section is quiet plus `options`, followed by `sections`.
    static std::string Cfg(std::string_view options, std::string_view sections = {}) {
        return "[OPT]\n" + std::string(kQuietOptions) + std::string(options) + "\n" + std::string(sections);
    }

    CatalogueFolder m_folder;
    std::vector<std::string> m_log;

private:
    LogDebugOutput m_previousLog;
};

}  // namespace pexon::test
