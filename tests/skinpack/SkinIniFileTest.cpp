/*
 * Checks how IniFile::Parse reads a catalogue file. Section and key names match regardless of
 * case, and values lose surrounding spaces and carriage returns. The first value of a key wins,
 * even across a reopened section. Comment lines, loose lines and lines under a broken header are
 * dropped, and Load gives no value for a missing file.
 */
#include "IniFile.h"

#include <gtest/gtest.h>

namespace pexon::skinpack {
namespace {

TEST(SkinIniFileTest, SectionsAndKeysMatchWithoutCaseAndTrimmed) {
    const IniFile ini = IniFile::Parse("[Opt]\n  Debug = 2 \r\n[ms]\nPID=0x0001\n");
    EXPECT_EQ(ini.Get("OPT", "debug"), "2");
    EXPECT_EQ(ini.Get("MS", "pid"), "0x0001");
    EXPECT_TRUE(ini.HasSection("Ms"));
    EXPECT_FALSE(ini.Get("OPT", "PID").has_value());
    EXPECT_FALSE(ini.Get("PAD", "PID").has_value());
}

TEST(SkinIniFileTest, FirstOccurrenceWinsAndCommentsAreSkipped) {
    const IniFile ini = IniFile::Parse(
        "\xEF\xBB\xBF[KB]\n"
        "; rcKB=9,9,9,9\n"
        "rcKB=1,2,3,4\n"
        "rcKB=5,6,7,8\n"
        "[kb]\n"
        "rcKB=0,0,0,0\n"
        "FrameKey=1\n");
    EXPECT_EQ(ini.Get("KB", "rcKB"), "1,2,3,4");
    EXPECT_EQ(ini.Get("KB", "FrameKey"), "1");  // a section opened twice still collects keys
}

TEST(SkinIniFileTest, LinesOutsideAnySectionOrAfterABrokenHeaderBelongNowhere) {
    // "[PAD" lacks its closing bracket, so VID=1 falls under no section until "[PAD]" opens one.
    const IniFile ini = IniFile::Parse("Loose=1\n[PAD\nVID=1\n[PAD]\nPID=3\nno equals sign\n");
    EXPECT_FALSE(ini.Get("PAD", "Loose").has_value());
    EXPECT_FALSE(ini.Get("PAD", "VID").has_value());
    EXPECT_EQ(ini.Get("PAD", "PID"), "3");
}

TEST(SkinIniFileTest, MissingFileIsNotAnEmptyFile) {
    EXPECT_FALSE(IniFile::Load("/nonexistent/pexon/Cfg.ini").has_value());
}

}  // namespace
}  // namespace pexon::skinpack
