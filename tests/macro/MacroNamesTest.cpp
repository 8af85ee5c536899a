/*
 * Tests the macro library's name rules, each as a table of inputs and the label or path expected,
 * where std::nullopt means the input is refused. CheckTypedName turns what a user typed into a
 * label or refuses it. LibraryChildPath builds the on-disk path of a macro file or folder below a
 * parent folder. LabelOfDiskName turns a name found on disk back into a label.
 */
#include "macro/MacroNames.h"

#include <gtest/gtest.h>

namespace pexon {
namespace {

// One row of the table: the typed text, whether it names a macro or a folder, and the label
// expected or std::nullopt for a refusal.
struct NameCase {
    std::u16string typed;
    LibraryEntry kind;
    std::optional<std::u16string> expected;
};

TEST(MacroNames, TypedNames) {
    using E = LibraryEntry;
    // For a macro the part from the last dot on is cut ("abc.mck" gives "abc", "a.b.c" gives
    // "a.b"), and what is left must not be empty or dots only. Length is counted in UTF-8 bytes,
    // not UTF-16 units: 81 '字' take 3 bytes each, 243 in all, and pass, while 82 take 246 and
    // fail, as do 245 'x'. For a folder, "$games", "a-b" and ".x.y" are refused.
    const NameCase cases[] = {
        {u"", E::Macro, std::nullopt},
        {u"abc", E::Macro, u"abc"},
        {u"abc.mck", E::Macro, u"abc"},
        {u"new.name", E::Macro, u"new"},
        {u"a.b.c", E::Macro, u"a.b"},
        {u"name.", E::Macro, u"name"},
        {u".mck", E::Macro, std::nullopt},  // nothing left after the cut
        {u"...", E::Macro, std::nullopt},   // ".." after the cut
        {u"a-b", E::Folder, std::nullopt},
        {u"a/b", E::Macro, std::nullopt},
        {u"a\\b", E::Macro, std::nullopt},
        {u"a?", E::Macro, std::nullopt},
        {u"a+", E::Macro, std::nullopt},
        {u"a=", E::Macro, std::nullopt},
        {u"a*", E::Macro, std::nullopt},
        {u"a&", E::Macro, std::nullopt},
        {u"a%", E::Macro, std::nullopt},
        {u"a!", E::Macro, std::nullopt},
        {u"a#", E::Macro, std::nullopt},
        {u"tab\there", E::Macro, std::nullopt},
        {std::u16string(u"nul\0here", 8), E::Macro, std::nullopt},
        {u"Spaces and ÄÖ 字", E::Macro, u"Spaces and ÄÖ 字"},
        {std::u16string(300, u'x'), E::Macro, std::nullopt},
        // File names hold 255 bytes: room is left for ".mck" and a save's temporary suffix.
        {std::u16string(244, u'x'), E::Macro, std::u16string(244, u'x')},
        {std::u16string(245, u'x'), E::Macro, std::nullopt},
        {std::u16string(81, u'字'), E::Folder, std::u16string(81, u'字')},  // 243 bytes
        {std::u16string(82, u'字'), E::Folder, std::nullopt},
        {u"$games", E::Macro, u"$games"},
        {u"$games", E::Folder, std::nullopt},  // the walk would leave it out
        {u".x.y", E::Folder, std::nullopt},
        {u"games", E::Folder, u"games"},
    };
    for (const NameCase& c : cases) {
        // The message narrows each UTF-16 unit to a char, so non-ASCII rows print garbled; it only
        // serves to tell the failing row.
        EXPECT_EQ(CheckTypedName(c.typed, c.kind), c.expected) << std::string(c.typed.begin(), c.typed.end());
    }
}

// A macro gets ".mck" appended and a folder gets the bare label. Any input that could leave the
// parent is refused for both kinds: dot names, either slash, absolute paths, empty text, a control
// character, and a high surrogate with no partner.
TEST(MacroNames, PathsStayInsideTheirFolder) {
    const std::filesystem::path parent = "/data/Mac";
    EXPECT_EQ(LibraryChildPath(parent, u"abc", LibraryEntry::Macro), std::filesystem::path("/data/Mac/abc.mck"));
    EXPECT_EQ(LibraryChildPath(parent, u"fps", LibraryEntry::Folder), std::filesystem::path("/data/Mac/fps"));
    for (const std::u16string& bad : {std::u16string(u".."), std::u16string(u"."), std::u16string(u"../x"),
                                      std::u16string(u"/etc/passwd"), std::u16string(u"a\\..\\..\\b"),
                                      std::u16string(u""), std::u16string(u"a\nb"), std::u16string(u"\xD800x")}) {
        EXPECT_EQ(LibraryChildPath(parent, bad, LibraryEntry::Folder), std::nullopt);
        EXPECT_EQ(LibraryChildPath(parent, bad, LibraryEntry::Macro), std::nullopt);
    }
    // An empty parent path is refused even for a good label.
    EXPECT_EQ(LibraryChildPath({}, u"abc", LibraryEntry::Macro), std::nullopt);
}

// ".mck" is stripped only when present, and a folder keeps its dots. An empty label, bytes that
// are not UTF-8 and control characters all give std::nullopt.
TEST(MacroNames, LabelsOfFilesOnDisk) {
    EXPECT_EQ(LabelOfDiskName("abc.mck", LibraryEntry::Macro), u"abc");
    EXPECT_EQ(LabelOfDiskName("a.b.mck", LibraryEntry::Macro), u"a.b");
    EXPECT_EQ(LabelOfDiskName("noext", LibraryEntry::Macro), u"noext");
    EXPECT_EQ(LabelOfDiskName("fps.v2", LibraryEntry::Folder), u"fps.v2");
    EXPECT_EQ(LabelOfDiskName(".mck", LibraryEntry::Macro), std::nullopt);
    EXPECT_EQ(LabelOfDiskName("bad\xff.mck", LibraryEntry::Macro), std::nullopt);  // not UTF-8
    EXPECT_EQ(LabelOfDiskName("a\x01.mck", LibraryEntry::Macro), std::nullopt);
}

}  // namespace
}  // namespace pexon
