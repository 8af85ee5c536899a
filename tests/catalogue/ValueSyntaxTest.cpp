// Number lists, points, rectangles and colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/ValueSyntax.h"
#include "tests/catalogue/CatalogueFixture.h"

namespace pexon {
namespace {

// One ReadList call: the text, its number base, the most values to store, and the values expected
// back.
struct ListCase {
    const char* text;
    int base;
    int maxCount;
    std::vector<uint32_t> expected;
};

TEST(ReadListTest, ConvertsUpToTheFirstPieceThatIsNoNumber) {
    const ListCase cases[] = {
        {"10,20,x,40", 10, 4, {10, 20}},
        {"10,20,30,40", 10, 4, {10, 20, 30, 40}},
        {"10,20,30,40", 10, 2, {10, 20}},              // stops at the wanted count
        {"1f,0x20,A0", 16, 8, {0x1F, 0x20, 0xA0}},
        {"1f,2", 10, 8, {}},                            // "1f" is no decimal number
        {"12abc,3", 10, 8, {}},                         // not entirely a number
        {" 5 , 6\t,7", 10, 8, {5, 6, 7}},               // blanks around pieces
        {"1,,2,", 10, 8, {1, 2}},                       // empty pieces carry nothing
        {"", 10, 8, {}},
        {"-1,+3", 10, 8, {0xFFFFFFFFu, 3}},             // the unsigned conversion wraps a sign
        {"4294967295,4294967296", 10, 8, {0xFFFFFFFFu, 0xFFFFFFFFu}},  // too large saturates
        {"-", 10, 8, {}},
        {"0x", 16, 8, {}},
    };
    for (const ListCase& c : cases) {
        const std::u16string text = Utf8ToUtf16(c.text);
        // The output is prefilled with a sentinel. At most 8 values are wanted and there are 16
        // slots, so out[n] is always in range when checking that nothing was stored past the
        // count.
        std::vector<uint32_t> out(16, 0xDEADBEEF);
        const int n = ReadList(c.base, out.data(), c.maxCount, text);
        // ASSERT leaves the test at the first wrong count, because the slice compared next depends
        // on n.
        ASSERT_EQ(n, int(c.expected.size())) << c.text;
        EXPECT_EQ(std::vector<uint32_t>(out.begin(), out.begin() + n), c.expected) << c.text;
        EXPECT_EQ(out[size_t(n)], 0xDEADBEEF) << c.text << ": nothing stored past the count";
        // Passing nullptr counts the values without storing them, and it must give the same n.
        EXPECT_EQ(ReadList(c.base, nullptr, c.maxCount, text), n) << c.text << ": counting alone";
    }
}

TEST(ReadListTest, ByteListKeepsTheLowByte) {
    uint8_t out[4] = {};
    // 1ff is cut to ff, and -1, which wraps to all ones, also becomes ff. The fourth byte is never
    // written.
    EXPECT_EQ(ReadByteList(16, out, 4, u"1ff,80,-1"), 3);
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(out[1], 0x80);
    EXPECT_EQ(out[2], 0xFF);
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(ReadByteList(10, nullptr, 10, u"1,2,3"), 3);
}

TEST(ReadListTest, WorksOnTheFirst1023Characters) {
    // 600 pieces "1," are 1200 characters; 1023 of them hold 512 whole pieces ("1," x 511 + "1").
    std::u16string text;
    for (int i = 0; i < 600; ++i) text += u"1,";
    EXPECT_EQ(ReadList(10, nullptr, 1000, text), 512);
    // A number cut at the buffer's end is converted as cut: "...,12" with the "2" beyond.
    std::u16string cut(1022, u' ');
    cut += u"12";
    uint32_t v = 0;
    // 1022 blanks plus 12 make 1024 characters, so only the 1 falls inside the first 1023.
    EXPECT_EQ(ReadList(10, &v, 1, cut), 1);
    EXPECT_EQ(v, 1u);
}

TEST(ReadListTest, ScanTellsABadPieceFromTheEnd) {
    uint32_t v[8] = {};
    ListScan s = ScanList(u"1,2,x", 8, {10}, v);
    // With room for 8, the scan stops at x and reports it as a bad piece.
    EXPECT_EQ(s.count, 2);
    EXPECT_TRUE(s.stoppedOnBad);
    s = ScanList(u"1,2,x", 2, {10}, v);
    EXPECT_EQ(s.count, 2);
    EXPECT_FALSE(s.stoppedOnBad) << "the count was reached before the bad piece";
    // Bases by position, the last repeating: 10, 16, 16.
    s = ScanList(u"10,10,ff", 8, {10, 16}, v);
    EXPECT_EQ(s.count, 3);
    EXPECT_EQ(v[0], 10u);
    EXPECT_EQ(v[1], 16u);
    // ff is read in base 16 because the last base repeats.
    EXPECT_EQ(v[2], 255u);
}

class SyntaxKeyTest : public testing::Test {
protected:
    // Records the error boxes the Read functions show, so each case can clear them and inspect
    // them.
    test::BoxRecorder m_boxes;
};

TEST_F(SyntaxKeyTest, PointNeedsExactlyTwoNumbers) {
    const IniFile ini = IniFile::Parse("[S]\nGood=5,-6\nOne=5\nThree=1,2,3\nEmpty=\nBad=1,x\nLong=1,                                                  2\n");
    struct Case {
        const char* key;
        int result;
        Point expected;
        bool box;
    } cases[] = {
        {"Good", 1, {5, -6}, false}, {"One", 0, {960, 12}, true},   {"Three", 0, {960, 12}, true},
        {"Empty", 0, {960, 12}, false}, {"Absent", 0, {960, 12}, false}, {"Bad", 0, {960, 12}, true},
        // Read into 50 characters, the second number is cut off.
        {"Long", 0, {960, 12}, true},
    };
    for (const Case& c : cases) {
        m_boxes.Clear();
        // The point starts at 1,1, so a failed read visibly writes the default 960,12. ReadRect,
        // by contrast, leaves its rectangle as it was.
        Point p{1, 1};
        EXPECT_EQ(ReadPoint(c.key, ini, p, 960, 12, "S"), c.result) << c.key;
        EXPECT_EQ(p, c.expected) << c.key;
        // Empty and absent keys keep the default without a box. One number, three numbers, a
        // non-number or a cut-off value each show one box.
        EXPECT_EQ(m_boxes.Boxes(), c.box ? test::Messages{"Error: Wrong POINT num"} : test::Messages{}) << c.key;
    }
}

TEST_F(SyntaxKeyTest, RectNeedsExactlyFourNumbers) {
    const IniFile ini = IniFile::Parse("[S]\nGood=1,2,3,4\nThree=1,2,3\nFive=1,2,3,4,5\nEmpty=\n");
    struct Case {
        const char* key;
        int result;
        bool box;
    } cases[] = {{"Good", 1, false}, {"Three", 0, true}, {"Five", 0, true}, {"Empty", 0, false}, {"Absent", 0, false}};
    for (const Case& c : cases) {
        m_boxes.Clear();
        Rect r{9, 9, 9, 9};
        EXPECT_EQ(ReadRect(c.key, ini, r, "S"), c.result) << c.key;
        // Only Good succeeds, and it is the only key that holds 1,2,3,4.
        const Rect expected = c.result ? Rect{1, 2, 3, 4} : Rect{9, 9, 9, 9};
        EXPECT_EQ(r, expected) << c.key << ": a failed read leaves the rectangle";
        EXPECT_EQ(m_boxes.Boxes(), c.box ? test::Messages{"Error: Wrong rect num"} : test::Messages{}) << c.key;
    }
}

TEST_F(SyntaxKeyTest, ColourIsRedGreenBlueFromTheLowByte) {
    // Big has a fourth number, which is ignored, and 256 keeps only its low byte, 0.
    const IniFile ini = IniFile::Parse("[S]\nRed=255,0,0\nMix=1,2,3\nTwo=10,20\nNone=x\nEmpty=\nBig=256,0,0,9\n");
    const ColorRef def = 0x00ABCDEF;
    EXPECT_EQ(ReadColour("Red", ini, def, "S"), 0x000000FFu);
    EXPECT_EQ(ReadColour("Mix", ini, def, "S"), 0x00030201u);
    EXPECT_EQ(ReadColour("Two", ini, def, "S"), 0x0000140Au) << "a missing component is 0";
    EXPECT_EQ(ReadColour("None", ini, def, "S"), 0u) << "a value without numbers is black, not the default";
    EXPECT_EQ(ReadColour("Empty", ini, def, "S"), def);
    EXPECT_EQ(ReadColour("Absent", ini, def, "S"), def);
    EXPECT_EQ(ReadColour("Big", ini, def, "S"), 0u) << "each component keeps its low byte";
    // No colour read shows a box, whatever the value.
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

}  // namespace
}  // namespace pexon
