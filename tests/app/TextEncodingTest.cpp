/*
 * Builds one language document by hand in each byte form a file may take and requires that
 * TextTable::LoadFromBytes reads the same three texts from every form. Other tests call
 * DetectTextEncoding directly to check the encoding name and mark size it picks from a byte-order
 * mark, an XML declaration, an HTML meta charset or the first byte. DecodeTextBytes is checked for
 * the fallback code page. The last tests check that zero characters are dropped and that
 * undecodable or cut-off bytes become U+FFFD or are left out, without failing the load.
 */
#include "app/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TextTable.h"
#include "platform/Text.h"

namespace pexon {
namespace {

// One document, encoded by hand below into every form a language file may take.
std::u16string Document(const std::u16string& declaration, const std::u16string& head = u"") {
    // Every character in the texts lies in U+0000..U+00FF outside 0x80..0x9F, so all forms below,
    // the 8-bit ones included, can store the same document; the &amp; reference checks that
    // decoding comes after the encoding step.
    return declaration + u"<language>" + head +
           u"<config><tc_title>Caf\u00e9 \u00dc\u00df</tc_title><tc_ok>d\u00e9j\u00e0 vu</tc_ok>"
           u"<tc_apply>Save &amp; apply</tc_apply></config></language>";
}

// Low byte first for each 16-bit unit: U+00E9 becomes the bytes E9 00.
std::string Utf16Le(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// High byte first: U+00E9 becomes 00 E9.
std::string Utf16Be(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        out += static_cast<char>(c >> 8);
        out += static_cast<char>(c & 0xFF);
    }
    return out;
}

// windows-1252 and ISO-8859-1 both store U+0000..U+007F and U+00A0..U+00FF as the code itself.
std::string Latin1(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        // 0x80..0x9F is refused because windows-1252 gives most of those bytes other characters,
        // so only codes both 8-bit encodings agree on are written.
        if (c > 0xFF || (c >= 0x80 && c < 0xA0)) throw std::invalid_argument("not a Latin-1 text");
        out += static_cast<char>(c);
    }
    return out;
}

// The name is passed to SCOPED_TRACE, so a failure report says which form broke.
struct EncodingCase {
    const char* name;
    std::string bytes;
};

TEST(TextEncodingTest, EveryEncodingOfOneDocumentGivesTheSameTexts) {
    // A byte-order mark outranks the declared name. An unknown name, or UTF-16 named on bytes
    // without a mark, reads as if nothing were named; these documents start with '<' and so read
    // as UTF-8.
    const std::vector<EncodingCase> cases = {
        {"UTF-8 with mark", "\xEF\xBB\xBF" + Utf16ToUtf8(Document(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))},
        {"UTF-8 without mark or declaration", Utf16ToUtf8(Document(u""))},
        {"UTF-8 declared without mark", Utf16ToUtf8(Document(u"<?xml version='1.0' encoding='utf-8'?>"))},
        {"UTF-16 LE with mark", "\xFF\xFE" + Utf16Le(Document(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"))},
        {"UTF-16 BE with mark", "\xFE\xFF" + Utf16Be(Document(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"))},
        {"mark wins over a declaration",
         "\xFF\xFE" + Utf16Le(Document(u"<?xml version=\"1.0\" encoding=\"windows-1252\"?>"))},
        {"declared windows-1252", Latin1(Document(u"<?xml version=\"1.0\" encoding=\"windows-1252\"?>"))},
        {"declared ISO-8859-1", Latin1(Document(u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"))},
        {"HTML meta charset", Latin1(Document(u"", u"<meta charset=\"ISO-8859-1\"/>"))},
        {"HTML meta content type",
         Latin1(Document(u"", u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\"/>"))},
        {"nothing named, not starting with <: the 8-bit code page", Latin1(u"\r\n" + Document(u""))},
        {"unknown encoding name reads as none named",
         Utf16ToUtf8(Document(u"<?xml version=\"1.0\" encoding=\"x-no-such-code\"?>"))},
        {"a 16-bit name on a byte-readable document reads as none named",
         Utf16ToUtf8(Document(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"))},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextTable table;
        const TextLoadResult result = table.LoadFromBytes(c.bytes);
        // ASSERT ends the whole test at the first form that does not load, since the Get checks
        // would only repeat that failure; the detail text tells why.
        ASSERT_EQ(result.status, TextLoadStatus::Loaded) << result.detail;
        EXPECT_EQ(table.Get("tc_title"), u"Caf\u00e9 \u00dc\u00df");
        EXPECT_EQ(table.Get("tc_ok"), u"d\u00e9j\u00e0 vu");
        // &amp; must come back as one '&', so references are decoded after the bytes have become
        // text.
        EXPECT_EQ(table.Get("tc_apply"), u"Save & apply");
    }
}

TEST(TextEncodingTest, DetectionByMarkDeclarationMetaAndFirstByte) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string encoding;
        size_t markSize;
    };
    // The declaration is found after leading blanks and with either quote; "<?xml-stylesheet" is
    // no declaration, so the leading '<' decides UTF-8. Meta is matched in any case and without
    // quotes. The "//IGNORE" suffix is cut from the name, so a file cannot pass options to iconv.
    // markSize is zero whenever there is no mark. Empty input and a leading blank both get
    // kFallbackCodePage.
    const std::vector<Case> cases = {
        {"UTF-8 mark", "\xEF\xBB\xBF<a/>", "UTF-8", 3},
        {"UTF-16 LE mark", std::string("\xFF\xFE<\0", 4), "UTF-16LE", 2},
        {"UTF-16 BE mark", std::string("\xFE\xFF\0<", 4), "UTF-16BE", 2},
        {"declaration, single quotes", "<?xml version='1.0' encoding='ISO-8859-1'?><a/>", "ISO-8859-1", 0},
        {"declaration, blanks around =", "<?xml version=\"1.0\" encoding = \"CP1252\" ?><a/>", "CP1252", 0},
        {"declaration after leading blanks", "  <?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><a/>", "ISO-8859-2", 0},
        {"stylesheet instruction is no declaration", "<?xml-stylesheet encoding=\"ISO-8859-1\"?><a/>", "UTF-8", 0},
        {"meta charset, any case", "<a><META CharSet=ISO-8859-1></a>", "ISO-8859-1", 0},
        {"declaration wins over meta", "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><a><meta charset=\"ISO-8859-1\"/></a>",
         "ISO-8859-2", 0},
        {"iconv options cannot ride on the name", "<?xml version=\"1.0\" encoding=\"ISO-8859-1//IGNORE\"?><a/>",
         "ISO-8859-1", 0},
        {"starts with <", "<a/>", "UTF-8", 0},
        {"starts with anything else", " <a/>", kFallbackCodePage, 0},
        {"empty", "", kFallbackCodePage, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DetectedEncoding detected = DetectTextEncoding(c.bytes);
        EXPECT_EQ(detected.name, c.encoding);
        EXPECT_EQ(detected.markSize, c.markSize);
    }
}

// The leading blank rules out UTF-8 detection, so the bytes go through the fallback code page and
// come back as UTF-8, which Utf8ToUtf16 turns into the expected units.
TEST(TextEncodingTest, FallbackCodePageIsWindows1252) {
    // 0x80 is the euro sign in windows-1252 and a control character in ISO-8859-1.
    EXPECT_EQ(Utf8ToUtf16(DecodeTextBytes(" \x80 \xE9")), u" \u20ac \u00e9");
}

TEST(TextEncodingTest, ZeroCharactersAreDropped) {
    TextTable table;
    const char withZeros[] = "<a><config><tc_title>A\0B\0</tc_title></config></a>";
    // Subtracting one keeps the embedded zeros but drops the literal's closing zero; a string
    // built from the pointer alone would stop at the first zero.
    ASSERT_EQ(table.LoadFromBytes(std::string(withZeros, sizeof withZeros - 1)).status, TextLoadStatus::Loaded);
    EXPECT_EQ(table.Get("tc_title"), u"AB");

    // So a 16-bit file without its mark still reads as long as its text is plain ASCII.
    const std::string noMark = Utf16Le(u"<a><config><tc_title>Plain</tc_title></config></a>");
    // In UTF-16 LE, ASCII text has a zero after each byte and begins with '<', so it reads as
    // UTF-8 and dropping the zeros leaves the plain text.
    ASSERT_EQ(table.LoadFromBytes(noMark).status, TextLoadStatus::Loaded);
    EXPECT_EQ(table.Get("tc_title"), u"Plain");
}

TEST(TextEncodingTest, UndecodableBytesBecomeReplacementCharacters) {
    // A lone low surrogate in UTF-16 and a stray continuation byte in UTF-8.
    TextTable table;
    // Read little-endian, the bytes 00 DC are the unit 0xDC00, a low surrogate with no high
    // surrogate before it.
    const std::string utf16 = "\xFF\xFE" + Utf16Le(u"<a><config><tc_title>x") + std::string("\x00\xDC", 2) +
                              Utf16Le(u"y</tc_title></config></a>");
    ASSERT_EQ(table.LoadFromBytes(utf16).status, TextLoadStatus::Loaded);
    EXPECT_EQ(table.Get("tc_title"), u"x\ufffdy");

    // The document begins with '<' and so is read as UTF-8, in which 0x80 alone is a continuation
    // byte and becomes one U+FFFD.
    ASSERT_EQ(table.LoadFromBytes("<a><config><tc_title>x\x80y</tc_title></config></a>").status,
              TextLoadStatus::Loaded);
    EXPECT_EQ(table.Get("tc_title"), u"x\ufffdy");

    // A file cut in the middle of a 16-bit character still loads what is whole.
    const std::string cut = "\xFE\xFF" + Utf16Be(u"<a><config><tc_title>z</tc_title></config></a>") + std::string(1, '\0');
    // The single trailing zero is half a unit after the closing tag, so it falls outside the
    // document and the load still succeeds.
    ASSERT_EQ(table.LoadFromBytes(cut).status, TextLoadStatus::Loaded);
    EXPECT_EQ(table.Get("tc_title"), u"z");
}

}  // namespace
}  // namespace pexon
