/*
 * Tests the logger's destinations by level. Level 0 writes nothing. Level 2 appends to Log.txt in
 * the folder named by XDG_DESKTOP_DIR. Each of the other levels tried sends lines to a
 * debug-output hook with a "QX  " prefix. The fixture resets the log, points that folder at a
 * temporary one, captures hook lines under a mutex and fixes the clock, then puts back the
 * previous hook and clock. The tests cover line cuts, trimming on open, open failures, hex dumps,
 * and entries written from several threads at once.
 */
#include "app/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/LogHooks.h"
#include "tests/support/TempFolder.h"

namespace pexon {
namespace {

using test::ReadText;
using test::TempFolder;
using test::WriteText;

class LogTest : public testing::Test {
protected:
    void SetUp() override {
        LogReset();
        setenv("XDG_DESKTOP_DIR", m_desktop.Path().c_str(), 1);
        // The hook is called from several threads in the concurrency test, so appends are guarded
        // by m_linesMutex. The previous hook is kept for TearDown.
        m_previousOutput = SetLogDebugOutput([this](std::string_view line) {
            std::lock_guard lock(m_linesMutex);
            m_lines.emplace_back(line);
        });
        // The fixed time appears in entries as 07:05.042: minutes, seconds and milliseconds only.
        m_previousClock = SetLogClock([] { return LocalTime{2024, 5, 6, 13, 7, 5, 42}; });
    }
    // The old hook is put back so that the lambda, which captures this fixture, is not left
    // installed after the fixture is gone.
    void TearDown() override {
        LogReset();
        SetLogDebugOutput(m_previousOutput);
        SetLogClock(m_previousClock);
        unsetenv("XDG_DESKTOP_DIR");
    }

    std::filesystem::path LogFile() const { return m_desktop / "Log.txt"; }
    // Returns a copy taken under the lock, so a test can read it while other threads are still
    // logging.
    std::vector<std::string> Lines() {
        std::lock_guard lock(m_linesMutex);
        return m_lines;
    }

    TempFolder m_desktop;

private:
    std::mutex m_linesMutex;
    std::vector<std::string> m_lines;
    LogDebugOutput m_previousOutput;
    LogClock m_previousClock;
};

// The hex tests check how these bytes are printed, not what they mean.
const unsigned char kBytes[] = {0x00, 0x01, 0xab, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0xff, 0x10, 0x11};

TEST_F(LogTest, LevelZeroWritesNothingAnywhere) {
    LogOpen(0);
    LogWrite("value %d", 5);
    LogHex(kBytes, sizeof kBytes, 8, "RX");
    LogHexGrouped(kBytes, sizeof kBytes, 8);
    EXPECT_TRUE(Lines().empty());
    EXPECT_FALSE(std::filesystem::exists(LogFile()));
}

TEST_F(LogTest, NonZeroLevelsOtherThanTwoGoToTheDebuggerWithPrefix) {
    // LogReset does not clear the captured lines, so each pass checks lines.back() rather than the
    // whole list.
    for (int level : {1, 3, -1, 255}) {
        SCOPED_TRACE(level);
        LogReset();
        LogOpen(level);
        LogWrite("value %d of %s", 5, "five");
        const std::vector<std::string> lines = Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "QX  value 5 of five");
        EXPECT_FALSE(std::filesystem::exists(LogFile()));
    }
}

// The cut keeps 507 characters after the 4-character prefix, 511 in all. For the two-byte letter,
// this keeps 507 letters, which is 1014 bytes.
TEST_F(LogTest, DebuggerLineIsCutAt511Characters) {
    LogOpen(1);
    LogWrite("%s", std::string(600, 'a').c_str());
    // Characters, not bytes: a two-byte letter counts once.
    std::string accented;
    for (int i = 0; i < 600; ++i) accented += "\xC3\xA9";
    LogWrite("%s", accented.c_str());
    LogWrite("%s", std::string(507, 'b').c_str());

    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "QX  " + std::string(507, 'a'));
    std::string expected = "QX  ";
    for (int i = 0; i < 507; ++i) expected += "\xC3\xA9";
    EXPECT_EQ(lines[1], expected);
    EXPECT_EQ(lines[2], "QX  " + std::string(507, 'b'));  // exactly at the limit: kept whole
}

// Each entry begins with CRLF, then the time and three blanks, and has nothing after it. So the
// file never ends with a line break. Level 2 sends nothing to the hook.
TEST_F(LogTest, FileEntriesStartWithLineBreakAndTimeAndEndWithoutOne) {
    LogOpen(2);
    LogWrite("first");
    LogWrite("second %d", 2);
    EXPECT_EQ(ReadText(LogFile()), "\r\n07:05.042   first\r\n07:05.042   second 2");
    EXPECT_TRUE(Lines().empty());
}

// The threshold is strict: files of 600000 and 512001 bytes are emptied on open, while 512000 and
// 10 bytes are kept and the new entry is appended after them.
TEST_F(LogTest, OpeningTrimsOnlyAFileLargerThan512000Bytes) {
    struct Case {
        size_t size;
        bool emptied;
    };
    for (const Case& c : {Case{600000, true}, Case{512001, true}, Case{512000, false}, Case{10, false}}) {
        SCOPED_TRACE(c.size);
        LogReset();
        WriteText(LogFile(), std::string(c.size, 'x'));
        LogOpen(2);
        EXPECT_EQ(std::filesystem::file_size(LogFile()), c.emptied ? 0u : c.size);
        LogWrite("new");
        const std::string content = ReadText(LogFile());
        EXPECT_EQ(content, (c.emptied ? std::string() : std::string(c.size, 'x')) + "\r\n07:05.042   new");
    }
}

// The missing folder is not created. The failure is reported once through the hook, and later
// entries go to the hook as well.
TEST_F(LogTest, UnopenableFileAtStartFallsBackToTheDebugger) {
    setenv("XDG_DESKTOP_DIR", (m_desktop / "missing").c_str(), 1);
    LogOpen(2);
    LogWrite("after");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"QX  Open Log failed", "QX  after"}));
    EXPECT_FALSE(std::filesystem::exists(m_desktop / "missing"));
}

// Here the file opened at start, so a later failure loses only that one entry. "lost" appears
// nowhere, the error is reported once, and "three" lands in a newly created file.
TEST_F(LogTest, UnopenableFileForOneEntryLosesOnlyThatEntry) {
    LogOpen(2);
    LogWrite("one");
    std::filesystem::remove(LogFile());
    std::filesystem::create_directory(LogFile());  // the file cannot be opened now
    LogWrite("lost");
    std::filesystem::remove(LogFile());
    LogWrite("three");
    EXPECT_EQ(Lines(), std::vector<std::string>{"QX  Open Log failed"});
    EXPECT_EQ(ReadText(LogFile()), "\r\n07:05.042   three");
}

// Ten bytes at eight per line give two lines. The prefix is repeated on each line, and every byte,
// the last included, is followed by a blank.
TEST_F(LogTest, HexLinesCarryPrefixAndBreakAfterTheGivenCount) {
    LogOpen(1);
    LogHex(kBytes, 10, 8, "RX");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"QX  RX 00 01 ab 03 04 05 06 07 ", "QX  RX 08 ff "}));
}

TEST_F(LogTest, HexLineShapes) {
    struct Case {
        const char* name;
        size_t length;
        int perLine;
        const char* prefix;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"no prefix", 3, 8, nullptr, {"QX  00 01 ab "}},
        {"exact multiple leaves no empty line", 8, 4, "P", {"QX  P 00 01 ab 03 ", "QX  P 04 05 06 07 "}},
        {"width zero puts all on one line", 4, 0, nullptr, {"QX  00 01 ab 03 "}},
        {"length zero logs nothing", 0, 8, "P", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogReset();
        // Only the lines added during this case are compared, because the capture keeps lines from
        // earlier cases.
        const size_t before = Lines().size();
        LogOpen(1);
        LogHex(kBytes, c.length, c.perLine, c.prefix);
        const std::vector<std::string> all = Lines();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.lines);
    }
    const size_t before = Lines().size();
    // The log is still open at level 1 from the last case, so these calls show that a null buffer
    // logs nothing even when a length is given.
    LogHex(nullptr, 4, 8, "P");
    LogHexGrouped(nullptr, 4, 8);
    EXPECT_EQ(Lines().size(), before);
}

// The first call puts all six bytes on one line, with two blanks after the fourth byte. The second
// call breaks every three bytes, and the extra blank still follows the fourth byte overall, now at
// the start of the second line.
TEST_F(LogTest, GroupedHexPutsTwoBlanksAfterEveryFourthByte) {
    LogOpen(1);
    LogHexGrouped(kBytes, 6, 32);
    // The group count runs on across line ends.
    LogHexGrouped(kBytes, 6, 3);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"QX  00 01 ab 03  04 05 ", "QX  00 01 ab ", "QX  03  04 05 "}));
}

TEST_F(LogTest, GroupedHexLineStopsBefore509Characters) {
    LogOpen(2);
    std::vector<unsigned char> bytes(200, 0x5a);
    LogHexGrouped(bytes.data(), bytes.size(), 200);
    // 39 groups of four take 39 * 13 = 507 characters; the next byte would pass 509, so it and
    // every byte after it are dropped.
    std::string group = "5a 5a 5a 5a  ";
    std::string expected = "\r\n07:05.042   ";
    for (int i = 0; i < 39; ++i) expected += group;
    EXPECT_EQ(ReadText(LogFile()), expected);
}

TEST_F(LogTest, EntriesFromSeveralThreadsNeverInterleave) {
    LogOpen(2);
    constexpr int kThreads = 4;
    constexpr int kEntries = 50;
    // Longer than a stdio buffer, so an entry takes several writes to the file.
    constexpr size_t kBody = 10000;
    // Four threads write fifty entries each at the same time. The loop below then walks the file
    // one entry at a time.
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            const std::string body(kBody, static_cast<char>('a' + t));
            for (int i = 0; i < kEntries; ++i) LogWrite("T%d-%d-%s", t, i, body.c_str());
        });
    }
    for (std::thread& thread : threads) thread.join();

    // Every entry must be whole: its own line break, time, thread tag and the letters of that
    // thread, with nothing of another entry inside.
    const std::string content = ReadText(LogFile());
    const std::string head = "\r\n07:05.042   T";
    std::vector<int> counts(kThreads, 0);
    size_t pos = 0;
    while (pos < content.size()) {
        ASSERT_EQ(content.compare(pos, head.size(), head), 0) << "at byte " << pos;
        pos += head.size();
        const int thread = content[pos] - '0';
        ASSERT_TRUE(thread >= 0 && thread < kThreads) << "at byte " << pos;
        // The thread digit follows the head directly. Searching from two past it skips the digit
        // and its dash and finds the dash after the entry number: in "T0-12-aaa…" it finds the one
        // after 12.
        const size_t dash = content.find('-', pos + 2);
        ASSERT_NE(dash, std::string::npos);
        const std::string body = content.substr(dash + 1, kBody);
        ASSERT_EQ(body, std::string(kBody, static_cast<char>('a' + thread))) << "at byte " << pos;
        ++counts[static_cast<size_t>(thread)];
        // Jumping past the body should land on the next entry's head, so any stray or interleaved
        // byte makes the next compare fail.
        pos = dash + 1 + kBody;
    }
    for (int count : counts) EXPECT_EQ(count, kEntries);
}

}  // namespace
}  // namespace pexon
