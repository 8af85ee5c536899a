/*
 * Checks the text helpers of Text.h. It covers conversion between UTF-8 and UTF-16, in which
 * malformed input becomes U+FFFD, and case-insensitive comparison for ASCII and for non-Latin
 * letters. It also covers printf-style formatting into UTF-16.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace pexon {
namespace {

TEST(Text, Utf8RoundTripKeepsEveryPlane) {
    const std::string utf8 = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // A, e-acute, euro, an emoji
    const std::u16string utf16 = Utf8ToUtf16(utf8);
    // The four-byte emoji becomes the surrogate pair D83D DE00, and each other character becomes
    // one unit.
    EXPECT_EQ(utf16, (std::u16string{u'A', 0x00E9, 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_EQ(Utf16ToUtf8(utf16), utf8);
}

TEST(Text, MalformedUtf8BecomesReplacementCharacters) {
    // A lone continuation byte, a truncated sequence and an overlong encoding of '/'.
    EXPECT_EQ(Utf8ToUtf16("\x80x"), (std::u16string{0xFFFD, u'x'}));
    // The cut three-byte sequence gives one replacement character per byte, not one for the whole
    // sequence.
    EXPECT_EQ(Utf8ToUtf16("\xE2\x82"), (std::u16string{0xFFFD, 0xFFFD}));
    // The overlong form is rejected byte by byte rather than decoded to '/'.
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), (std::u16string{0xFFFD, 0xFFFD}));
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD800}), "\xEF\xBF\xBD");  // unpaired surrogate
}

TEST(Text, CaseInsensitiveComparisons) {
    EXPECT_TRUE(EqualsNoCaseAscii("Cfg.INI", "cfg.ini"));
    EXPECT_FALSE(EqualsNoCaseAscii("cfg.ini", "cfg.in"));
    EXPECT_TRUE(EqualsNoCase(u"VEXA \u00C9dition", u"vexa \u00E9DITION"));
    // Cyrillic capitals against small letters show that case folding goes beyond ASCII and
    // Latin-1.
    EXPECT_TRUE(EqualsNoCase(u"\u0412\u0415\u041A\u0421\u0410", u"\u0432\u0435\u043A\u0441\u0430"));
    EXPECT_FALSE(EqualsNoCase(u"abc", u"abd"));
}

TEST(Text, FormatsIntoUtf16) {
    EXPECT_EQ(FormatU16("Key%d and Key%d has the same matrix index", 3, 7),
              u"Key3 and Key7 has the same matrix index");
    // A %s argument is taken as UTF-8, so the two bytes C3 A9 become the single unit U+00E9.
    EXPECT_EQ(FormatU16("%s=0x%x", "caf\xC3\xA9", 255), u"caf\u00E9=0xff");
}

}  // namespace
}  // namespace pexon
