// A program folder, a data folder and a runtime folder of their own for one test: the
// reference catalogue and texts copied in, a skin mark written, the environment pointed at
// them, and the log captured line by line.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pexon::test {

class AppTestFolder : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets "Key=value" in section OPT of the copied Cfg.ini.
    void SetOption(const std::string& key, const std::string& value);
    // Replaces the text of one key in the copied text.xml.
    void SetText(const std::string& key, const std::string& value);
    void WriteMark(std::u16string_view title);

    std::vector<std::string> LogLines() const { return m_log; }
    // Index of the first captured line beginning with `prefix`, or -1.
    int FindLine(const std::string& prefix) const;

    std::filesystem::path m_root;
    std::filesystem::path m_program;
    std::filesystem::path m_share;
    std::filesystem::path m_runtime;
    std::vector<std::string> m_log;
    std::vector<std::u16string> m_boxes;

private:
    std::vector<std::pair<std::string, std::string>> m_savedEnv;
};

}  // namespace pexon::test
