/*
 * Tests reading, writing and matching the skin mark file skins/mak.skn. MarkBytes builds the
 * format by hand: an offset byte at 4, a size byte at 20, and the encoded title at that offset.
 * The tests check that a hand-made file reads back, that WriteSkinMark produces the same layout,
 * which titles the writer refuses, IfMatch's case-insensitive prefix comparison, the header
 * limits, short files, the 520-byte read cap and open failures. The fixture captures debug output
 * at level 1, so each failure's log message can be checked.
 */
#include "app/SkinMark.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/Log.h"
#include "app/LogHooks.h"
#include "platform/Text.h"
#include "tests/support/TempFolder.h"

namespace pexon {
namespace {

using test::TempFolder;
using test::WriteText;

// "Pexon" with every byte rotated left by three bits, worked out by hand:
// P 0x50 = 0101 0000 -> 1000 0010 = 0x82    e 0x65 = 0110 0101 -> 0010 1011 = 0x2B
// x 0x78 = 0111 1000 -> 1100 0011 = 0xC3    o 0x6F = 0110 1111 -> 0111 1011 = 0x7B
// n 0x6E = 0110 1110 -> 0111 0011 = 0x73    é 0xE9 = 1110 1001 -> 0100 1111 = 0x4F
const std::vector<uint8_t> kPexon = {0x82, 0x2B, 0xC3, 0x7B, 0x73};

// A mark file laid out by hand: offset byte 4, size byte 20, the title bytes at the offset.
std::string MarkBytes(int offset, int size, const std::vector<uint8_t>& title, size_t fileSize) {
    // The buffer starts zero-filled, so unset header bytes are 0 and bytes after a short title are
    // zeros. Title bytes past fileSize are dropped, which lets a test build a truncated file.
    std::string bytes(fileSize, '\0');
    // Values are narrowed to char: an offset of 0x80 is read back as -128, and a size of -1
    // becomes the byte 0xFF.
    bytes[4] = static_cast<char>(offset);
    bytes[20] = static_cast<char>(size);
    for (size_t i = 0; i < title.size() && static_cast<size_t>(offset) + i < fileSize; ++i)
        bytes[static_cast<size_t>(offset) + i] = static_cast<char>(title[i]);
    return bytes;
}

class SkinMarkTest : public testing::Test {
protected:
    void SetUp() override {
        LogReset();
        // Lines are appended without a lock, since these tests log from one thread only.
        m_previous = SetLogDebugOutput([this](std::string_view line) { m_log.emplace_back(line); });
        LogOpen(1);
        // Only the skins folder is created, so the mark's folder exists but the file does not
        // until a test writes it.
        std::filesystem::create_directory(m_program / "skins");
    }
    void TearDown() override {
        LogReset();
        SetLogDebugOutput(m_previous);
    }
    std::filesystem::path MarkPath() const { return m_program / "skins" / "mak.skn"; }

    TempFolder m_program;
    std::vector<std::string> m_log;

private:
    LogDebugOutput m_previous;
};

TEST_F(SkinMarkTest, HandWrittenMarkReads) {
    std::vector<uint8_t> title = kPexon;
    title.push_back(0x4F);  // é
    // The six title bytes sit at offsets 40 to 45 of a 64-byte file, with zeros everywhere else.
    WriteText(MarkPath(), MarkBytes(40, 6, title, 64));
    std::u16string text;
    ASSERT_EQ(ReadSkinMark(MarkPath(), text), 1);
    EXPECT_EQ(text, u"Pexon\u00e9");
    EXPECT_TRUE(m_log.empty());
}

TEST_F(SkinMarkTest, WrittenMarkHasTheLayoutOfAHandMadeOne) {
    ASSERT_EQ(WriteSkinMark(MarkPath(), u"Pexon"), 1);
    // The writer puts the title at kSkinMarkWriteOffset and ends the file right after it. So the
    // whole file must equal a hand-made one of exactly that length.
    EXPECT_EQ(test::ReadText(MarkPath()), MarkBytes(kSkinMarkWriteOffset, 5, kPexon, kSkinMarkWriteOffset + 5));
}

TEST_F(SkinMarkTest, WriteRefusesTitlesAMarkCannotCarry) {
    // None of the refused titles leaves a file behind: a character above 0xFF, a zero character,
    // and 101 characters, one over the limit of 100.
    EXPECT_EQ(WriteSkinMark(MarkPath(), u"\u0100"), 0);          // beyond one byte
    EXPECT_EQ(WriteSkinMark(MarkPath(), std::u16string(1, u'\0')), 0);
    EXPECT_EQ(WriteSkinMark(MarkPath(), std::u16string(101, u'a')), 0);
    EXPECT_FALSE(std::filesystem::exists(MarkPath()));
    EXPECT_EQ(WriteSkinMark(m_program / "no-such-folder" / "mak.skn", u"Pexon"), 0);

    // The longest title, with the highest byte values, goes through.
    std::u16string all;
    // Characters 156 to 255 make a title of the full 100 characters that uses the top byte values.
    for (int i = 0; i < 100; ++i) all += static_cast<char16_t>(156 + i);
    ASSERT_EQ(WriteSkinMark(MarkPath(), all), 1);
    std::u16string text;
    ASSERT_EQ(ReadSkinMark(MarkPath(), text), 1);
    EXPECT_EQ(text, all);
}

TEST_F(SkinMarkTest, IfMatchComparesOverTheTitleLengthIgnoringCase) {
    struct Case {
        const char* name;
        std::u16string mark;
        std::u16string title;
        int match;
    };
    const std::vector<Case> cases = {
        {"same", u"Pexon", u"Pexon", 1},
        {"empty title matches any readable mark", u"Anything", u"", 1},
        {"other letter case", u"PEXON", u"pexon", 1},
        {"mark goes on beyond the title", u"Pexon Pro", u"Pexon", 1},
        {"mark is a prefix of the title", u"Pex", u"Pexon", 0},
        {"different title", u"Other", u"Pexon", 0},
        {"Latin-1 letters ignoring case", u"\u00c9DITION", u"\u00e9dition", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        ASSERT_EQ(WriteSkinMark(MarkPath(), c.mark), 1);
        // IfMatch is given the program folder and reads the mark under skins/ inside it. "Pex"
        // against "Pexon" fails because the mark must cover the whole title.
        EXPECT_EQ(IfMatch(m_program.Path(), c.title), c.match);
        if (c.match) {
            EXPECT_TRUE(m_log.empty());
        } else {
            ASSERT_EQ(m_log.size(), 1u);
            EXPECT_EQ(m_log[0], "QX  IfMatch: szText=" + Utf16ToUtf8(c.mark) + ", tc_title=" + Utf16ToUtf8(c.title));
        }
    }
}

TEST_F(SkinMarkTest, HeaderLimitsAndShortFiles) {
    struct Case {
        const char* name;
        std::string bytes;
        int result;
        std::u16string title;  // when read
        std::string log;       // when refused
    };
    // For the file shorter than the header, the offset byte reads 25 and the size byte is missing,
    // and the read succeeds with no title. The empty file has offset 0, below the lowest accepted
    // offset of 21, and is refused.
    const std::vector<Case> cases = {
        {"offset 20 is too small", MarkBytes(20, 5, {}, 64), 0, u"", "QX  Error: nOffset=20, nSize=5"},
        {"size 101 is too large", MarkBytes(32, 101, kPexon, 160), 0, u"", "QX  Error: nOffset=32, nSize=101"},
        {"offset byte 0x80 is negative", MarkBytes(0x80, 5, {}, 160), 0, u"", "QX  Error: nOffset=-128, nSize=5"},
        {"offset 21 and size 100 are the limits", MarkBytes(21, 100, kPexon, 121), 1, u"Pexon", ""},
        {"offset 127 is the last allowed", MarkBytes(127, 5, kPexon, 132), 1, u"Pexon", ""},
        {"negative size reads no title", MarkBytes(32, -1, kPexon, 64), 1, u"", ""},
        {"size 0 reads no title", MarkBytes(32, 0, kPexon, 64), 1, u"", ""},
        // Nine of the twenty title bytes are in the file; the zeros after them end the title.
        {"30-byte file", MarkBytes(21, 20, {0x82, 0x2B, 0xC3, 0x7B, 0x73, 0x82, 0x2B, 0xC3, 0x7B, 0x73}, 30), 1,
         u"PexonPexo", ""},
        {"size cuts the title", MarkBytes(32, 3, kPexon, 64), 1, u"Pex", ""},
        {"file shorter than the header", std::string("\0\0\0\0\x19", 5), 1, u"", ""},
        {"empty file", "", 0, u"", "QX  Error: nOffset=0, nSize=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        WriteText(MarkPath(), c.bytes);
        // text starts as "previous", so a successful read with no title proves the text was
        // replaced by an empty string.
        std::u16string text = u"previous";
        EXPECT_EQ(ReadSkinMark(MarkPath(), text), c.result);
        if (c.result) {
            EXPECT_EQ(text, c.title);
            EXPECT_TRUE(m_log.empty());
        } else {
            EXPECT_EQ(m_log, std::vector<std::string>{c.log});
            EXPECT_EQ(IfMatch(m_program.Path(), u""), 0);  // even an empty title needs a readable mark
        }
    }
}

TEST_F(SkinMarkTest, OnlyTheFirst520BytesAreRead) {
    std::string bytes = MarkBytes(32, 5, kPexon, 2000);
    // Bytes 520 onwards of the 2000-byte file become 0xFF, and the read still yields the five-byte
    // title at offset 32.
    bytes.replace(520, 1480, std::string(1480, '\xFF'));
    WriteText(MarkPath(), bytes);
    std::u16string text;
    ASSERT_EQ(ReadSkinMark(MarkPath(), text), 1);
    EXPECT_EQ(text, u"Pexon");
}

TEST_F(SkinMarkTest, MissingOrUnopenableMarkFails) {
    std::u16string text;
    EXPECT_EQ(ReadSkinMark(MarkPath(), text), 0);
    EXPECT_EQ(IfMatch(m_program.Path(), u""), 0);
    // A directory at the mark path exists but cannot be opened as a file, and gives the same error
    // as a missing file.
    std::filesystem::create_directory(MarkPath());
    EXPECT_EQ(ReadSkinMark(MarkPath(), text), 0);
    // There are three lines: one from each failed ReadSkinMark, and one from IfMatch, which logs
    // the same message.
    EXPECT_EQ(m_log, std::vector<std::string>(3, "QX  open skn file err"));
}

}  // namespace
}  // namespace pexon
