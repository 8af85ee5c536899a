// The profile semantics of the catalogue files.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

#include "catalogue/IniFile.h"
#include "tests/catalogue/CatalogueFixture.h"

namespace pexon {
namespace {

// One GetString call: the text to parse, the section and key asked for, and the buffer size in
// characters, which counts a terminator as the profile reader does, so 5 returns at most 4
// characters.
struct StringCase {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    size_t buffer;
    std::u16string expected;  // "<default>" when the default must come back
};

// A marker that no case holds as a real value, so a returned default can be told from a present
// empty value.
const std::u16string kDefault = u"<default>";

// "[OPT]\nA=" and U+65E5 in UTF-16LE with its byte-order mark.
constexpr char kUtf16Bytes[] = "\xFF\xFE[\0O\0P\0T\0]\0\n\0A\0=\0\xE5\x65";
// sizeof counts the literal's closing NUL, so one is taken off; giving the length keeps the
// embedded zero bytes that a C string would stop at.
const std::string kUtf16File(kUtf16Bytes, sizeof kUtf16Bytes - 1);

class IniStringTest : public testing::TestWithParam<StringCase> {};

TEST_P(IniStringTest, ReadsAsTheProfileReader) {
    const StringCase& c = GetParam();
    const IniFile ini = IniFile::Parse(c.text);
    EXPECT_EQ(ini.GetString(c.section, c.key, kDefault, c.buffer), c.expected) << c.name;
}

// A repeated section is ignored whole, even for keys the first one lacks; with a buffer of 3, "a"
// plus the emoji's high surrogate would fill the 2 free units but split the pair, so only "a"
// returns; "<de" shows the cut applies to the default too.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniStringTest,
    testing::Values(
        StringCase{"plain", "[OPT]\nFontName=Arial\n", "OPT", "FontName", 30, u"Arial"},
        StringCase{"section and key without case", "[opt]\nfontname=Arial\n", "OPT", "FONTNAME", 30, u"Arial"},
        StringCase{"blanks trimmed", "[OPT]\n  FontName \t=  Arial Black \t\n", "OPT", "FontName", 30, u"Arial Black"},
        StringCase{"blanks inside the brackets", "[ OPT ]\nA=1\n", "OPT", "A", 30, u"1"},
        StringCase{"first key wins", "[OPT]\nA=first\nA=second\n", "OPT", "A", 30, u"first"},
        StringCase{"first section wins", "[OPT]\nA=first\n[opt]\nA=second\nB=only-later\n", "OPT", "A", 30, u"first"},
        StringCase{"a repeated section adds nothing", "[OPT]\nA=1\n[OPT]\nB=2\n", "OPT", "B", 30, kDefault},
        StringCase{"missing key gives the default", "[OPT]\nA=1\n", "OPT", "B", 30, kDefault},
        StringCase{"missing section gives the default", "[OPT]\nA=1\n", "MS", "A", 30, kDefault},
        StringCase{"present empty value is empty", "[OPT]\nA=\n", "OPT", "A", 30, u""},
        StringCase{"key of another section", "[OPT]\nA=1\n[MS]\nB=2\n", "OPT", "B", 30, kDefault},
        StringCase{"key before any section", "A=1\n[OPT]\n", "OPT", "A", 30, kDefault},
        StringCase{"comment line", "[OPT]\n;A=1\n", "OPT", "A", 30, kDefault},
        StringCase{"comment line keeps later keys", "[OPT]\n  ; note\nA=1\n", "OPT", "A", 30, u"1"},
        StringCase{"line without equals sign", "[OPT]\nA\nB=2\n", "OPT", "A", 30, kDefault},
        StringCase{"value with equals sign", "[OPT]\nA=x=y\n", "OPT", "A", 30, u"x=y"},
        StringCase{"inline semicolon is part of the value", "[OPT]\nA=1 ; why\n", "OPT", "A", 30, u"1 ; why"},
        StringCase{"CRLF lines", "[OPT]\r\nA=1\r\nB=2\r\n", "OPT", "B", 30, u"2"},
        StringCase{"no line end at the end", "[OPT]\nA=last", "OPT", "A", 30, u"last"},
        StringCase{"quotes removed", "[OPT]\nA=\"  x  \"\n", "OPT", "A", 30, u"  x  "},
        StringCase{"unmatched quote kept", "[OPT]\nA=\"x\n", "OPT", "A", 30, u"\"x"},
        StringCase{"cut to the buffer", "[OPT]\nA=123456789\n", "OPT", "A", 5, u"1234"},
        StringCase{"exactly fits", "[OPT]\nA=1234\n", "OPT", "A", 5, u"1234"},
        StringCase{"default cut too", "[OPT]\n", "OPT", "A", 4, u"<de"},
        StringCase{"UTF-8 with mark", "\xEF\xBB\xBF[OPT]\nA=Gr\xC3\xBC\xC3\x9F\n", "OPT", "A", 30, u"Gr\u00FC\u00DF"},
        StringCase{"UTF-8 without mark", "[OPT]\nA=\xE6\x97\xA5\n", "OPT", "A", 30, u"\u65E5"},
        StringCase{"never half a surrogate pair", "[OPT]\nA=a\xF0\x9F\x98\x80\n", "OPT", "A", 3, u"a"},
        StringCase{"UTF-16 file", kUtf16File, "OPT", "A", 30,
                   u"\u65E5"}),
    [](const testing::TestParamInfo<StringCase>& param) {
        // gtest accepts only letters, digits and underscores in a parameter name, so "UTF-8 with
        // mark" becomes "UTF_8_with_mark"; the cast keeps isalnum off negative char values.
        std::string name = param.param.name;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

struct IntCase {
    const char* value;  // nullptr: the key is absent
    int32_t expected;
};

TEST(IniIntTest, ReadsAsTheProfileIntegerReader) {
    // "12abc" stops at the first non-digit; "4294967295" wraps to -1 as a 32-bit value and
    // "4294967296" to 0; an empty value falls back to the default just as an absent key does,
    // unlike GetString, which returns a present empty value.
    const IntCase cases[] = {
        {"42", 42},          {"-42", -42},          {"+7", 7},          {"0x3050", 0x3050},  {"0X1f", 0x1F},
        {"-0x10", -16},      {"12abc", 12},         {"abc", 0},         {"0x", 0},           {"0xZ", 0},
        {"-", 0},            {"  9", 9},            {"65537", 65537},   {"4294967295", -1},  {"4294967296", 0},
        {"007", 7},          {nullptr, 99},         {"", 99},
    };
    for (const IntCase& c : cases) {
        // A null value leaves the section without any K line.
        const std::string text = c.value ? std::string("[S]\nK=") + c.value + "\n" : "[S]\n";
        EXPECT_EQ(IniFile::Parse(text).GetInt("S", "K", 99), c.expected) << (c.value ? c.value : "(absent)");
    }
}

// Find is the way to tell the two apart, since GetInt maps both an empty and an absent value to
// the default.
TEST(IniFileTest, FindTellsAbsentFromEmpty) {
    const IniFile ini = IniFile::Parse("[S]\nEmpty=\n");
    EXPECT_EQ(ini.Find("S", "Empty"), std::optional<std::u16string>(u""));
    EXPECT_EQ(ini.Find("S", "Missing"), std::nullopt);
    EXPECT_EQ(ini.Find("T", "Empty"), std::nullopt);
}

TEST(IniFileTest, MissingFileReadsAsEmpty) {
    const test::CatalogueFolder folder;
    // A missing file is not an error: it reads as having no sections, so every lookup returns its
    // default.
    const IniFile ini = IniFile::Load(folder.Path() / "absent.ini");
    EXPECT_EQ(ini.SectionCount(), 0u);
    EXPECT_EQ(ini.GetInt("OPT", "Debug", 5), 5);
    // A folder where the file should be reads as empty too.
    EXPECT_EQ(IniFile::Load(folder.Path()).SectionCount(), 0u);
}

TEST(IniFileTest, LoadsFromDisk) {
    const test::CatalogueFolder folder;
    folder.Write("x.ini", "[KB]\r\nVID=0x1234\r\n");
    // The section and key are asked for as "kb" and "vid" against KB and VID, over CRLF line ends.
    EXPECT_EQ(IniFile::Load(folder.Path() / "x.ini").GetInt("kb", "vid", 0), 0x1234);
}

}  // namespace
}  // namespace pexon
