/*
 * Tests how TextTable loads a language file: which elements count as keys, how an element's
 * content and its references become text, and that malformed or unreadable input clears the table
 * even after a good load. Keys are looked for only among the children of the root's first config,
 * and of the first config nested within that one, level by level. Further tests cover the
 * program-wide table behind LoadTexts and Text, including numbered keys, the fixed order and size
 * of TextKeys(), and the reference language file in the test data, which must fill every key.
 */
#include "app/TextTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/TextKeys.h"
#include "tests/support/TempFolder.h"

namespace pexon {
namespace {

using test::TempFolder;
using test::WriteText;

// Loaded before each failing case, so a test can see that a failed load also drops the texts of
// the load before it.
const char* const kGood = "<a><config><tc_title>Good</tc_title><tc_ok>Fine</tc_ok></config></a>";

TEST(TextTableTest, KeyLookupFollowsTheFirstConfigAtEachLevel) {
    struct Case {
        const char* name;
        const char* document;
        std::u16string title;
    };
    // The first config at each level is the only one searched. With an empty first nested config,
    // T stays unfound. A key directly under config is found before one in a nested config. Text is
    // joined only from the element's own text pieces: the comment, the child element, the
    // instruction and CDATA are left out, so A, B and C give "ABC".
    const std::vector<Case> cases = {
        {"inside config", "<r><config><tc_title>T</tc_title></config></r>", u"T"},
        {"any root name", "<whatever x='1'><config><tc_title>T</tc_title></config></whatever>", u"T"},
        {"directly under the root is not found", "<r><tc_title>T</tc_title><config/></r>", u""},
        {"second config beside the first is not searched",
         "<r><config><tc_ok>x</tc_ok></config><config><tc_title>T</tc_title></config></r>", u""},
        {"nested config is searched", "<r><config><config><tc_title>T</tc_title></config></config></r>", u"T"},
        {"deeply nested config is searched",
         "<r><config><config><config><config><tc_title>T</tc_title></config></config></config></config></r>", u"T"},
        {"only the first nested config",
         "<r><config><config/><config><tc_title>T</tc_title></config></config></r>", u""},
        {"key inside another element is not searched",
         "<r><config><group><tc_title>T</tc_title></group></config></r>", u""},
        {"outer key wins over nested", "<r><config><config><tc_title>In</tc_title></config><tc_title>Out</tc_title></config></r>",
         u"Out"},
        {"first of two equal keys", "<r><config><tc_title>A</tc_title><tc_title>B</tc_title></config></r>", u"A"},
        {"key names are case-sensitive", "<r><config><TC_TITLE>T</TC_TITLE></config></r>", u""},
        {"only the element's own text", "<r><config><tc_title>A<!-- note -->B<b>hidden</b>C<?pi x?></tc_title></config></r>",
         u"ABC"},
        {"CDATA is not part of the text", "<r><config><tc_title>A<![CDATA[&lt;raw]]>B</tc_title></config></r>", u"AB"},
        {"blanks are kept", "<r><config><tc_title>  two  words </tc_title></config></r>", u"  two  words "},
        {"empty element", "<r><config><tc_title/></config></r>", u""},
        {"comments, doctype and instructions around the root are allowed",
         "<?xml version=\"1.0\"?><!DOCTYPE r><!-- c --><r><config><tc_title>T</tc_title></config></r><!-- end -->",
         u"T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextTable table;
        // Each case must load, so an empty title comes from the lookup rules and not from a failed
        // parse.
        ASSERT_EQ(table.LoadFromBytes(c.document).status, TextLoadStatus::Loaded);
        EXPECT_EQ(table.Get("tc_title"), c.title);
    }
}

TEST(TextTableTest, ReferencesInContentAreDecoded) {
    TextTable table;
    // &amp; gives '&'. &eacute; and &#233; both give é, and &#x41; is read as hex 'A'. &euro; and
    // &nbsp; are known names. &unknown; and an &amp without its ';' are kept as written.
    ASSERT_EQ(table.LoadFromBytes("<r><config><tc_title>&amp;&eacute;&#233;</tc_title>"
                                  "<tc_ok>&lt;&#x41;&gt; &euro;&nbsp;&unknown; &amp</tc_ok></config></r>")
                  .status,
              TextLoadStatus::Loaded);
    EXPECT_EQ(table.Get("tc_title"), u"&\u00e9\u00e9");
    EXPECT_EQ(table.Get("tc_ok"), u"<A> \u20ac\u00a0&unknown; &amp");
}

TEST(TextTableTest, MalformedDocumentsLoadNothing) {
    struct Case {
        const char* name;
        const char* document;
    };
    // An attribute value without quotes, a second root element, and any construct still open at
    // the end all make the document malformed.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"blanks only", "  \r\n "},
        {"declaration only", "<?xml version=\"1.0\"?>"},
        {"second root element", "<a><config><tc_title>T</tc_title></config></a><b/>"},
        {"mismatched end tag", "<a><config><tc_title>T</tc_title></konfig></a>"},
        {"unterminated element", "<a><config><tc_title>T</tc_title></config>"},
        {"unterminated comment", "<a><config><tc_title>T</tc_title></config></a><!-- open"},
        {"unterminated instruction", "<a><config><tc_title>T</tc_title></config><?pi open</a>"},
        {"unterminated CDATA", "<a><config><tc_title>T</tc_title><![CDATA[open</config></a>"},
        {"unterminated doctype", "<!DOCTYPE a [ <!ENTITY x 'y'> <a><config><tc_title>T</tc_title></config></a>"},
        {"end tag without start", "<a><config><tc_title>T</tc_title></config></a></a>"},
        {"broken attribute", "<a b=1><config><tc_title>T</tc_title></config></a>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextTable table;
        ASSERT_EQ(table.LoadFromBytes(kGood).status, TextLoadStatus::Loaded);
        ASSERT_EQ(table.Get("tc_title"), u"Good");
        const TextLoadResult result = table.LoadFromBytes(c.document);
        EXPECT_EQ(result.status, TextLoadStatus::Malformed);
        // A malformed load must also say why.
        EXPECT_FALSE(result.detail.empty());
        // Every known key is checked, not just tc_title, so nothing from kGood may survive the
        // failed load.
        for (const std::string& key : TextKeys()) EXPECT_EQ(table.Get(key), u"") << key;
    }
}

TEST(TextTableTest, UnreadableFilesLoadNothing) {
    TempFolder folder;
    WriteText(folder / "good.xml", kGood);
    WriteText(folder / "empty.xml", "");
    // A folder named like a file gives the same Unreadable result as a missing file. An empty file
    // is read and then fails to parse, so it gives Malformed.
    std::filesystem::create_directory(folder / "folder.xml");
    struct Case {
        const char* name;
        std::filesystem::path path;
        TextLoadStatus status;
    };
    const std::vector<Case> cases = {
        {"missing", folder / "missing.xml", TextLoadStatus::Unreadable},
        {"a folder", folder / "folder.xml", TextLoadStatus::Unreadable},
        {"empty file", folder / "empty.xml", TextLoadStatus::Malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextTable table;
        ASSERT_EQ(table.Load(folder / "good.xml").status, TextLoadStatus::Loaded);
        ASSERT_EQ(table.Get("tc_ok"), u"Fine");
        EXPECT_EQ(table.Load(c.path).status, c.status);
        // After either kind of failure, the text from the good load is gone.
        EXPECT_EQ(table.Get("tc_ok"), u"");
    }
}

TEST(TextTableTest, ProgramTableAndNumberedKeys) {
    TempFolder folder;
    WriteText(folder / "text.xml",
              "<r><config><tc_msg5>Five</tc_msg5><tc_ms_led1>Wave</tc_ms_led1><tc_msg31>none</tc_msg31>"
              "<tc_other>unknown key</tc_other><tc_title>T</tc_title></config></r>");
    LoadTexts(folder / "text.xml");
    EXPECT_EQ(Text("tc_title"), u"T");
    // Text with a base and a number joins them: "tc_msg" and 5 look up "tc_msg5", the same key as
    // the single-argument call.
    EXPECT_EQ(Text("tc_msg", 5), u"Five");
    EXPECT_EQ(Text("tc_msg5"), u"Five");
    EXPECT_EQ(Text("tc_ms_led", 1), u"Wave");
    EXPECT_EQ(Text("tc_ms", 1), u"");    // tc_ms1 is another array's key
    EXPECT_EQ(Text("tc_msg", 31), u"");  // beyond the array: not a key the program knows
    // A key present in the file but absent from the program's key list is not kept.
    EXPECT_EQ(Text("tc_other"), u"");
    // Loading a missing file also empties the program-wide table.
    LoadTexts(folder / "missing.xml");
    EXPECT_EQ(Text("tc_title"), u"");
}

TEST(TextTableTest, KeyListHasEveryKeyOnceInTheFixedOrder) {
    const std::vector<std::string>& keys = TextKeys();
    // The set drops repeats, so equal sizes mean no key appears twice.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    // 98 single keys, then the arrays 30 + 17 + 7 + 15 + 17 + 15 + 10 + 10.
    ASSERT_EQ(keys.size(), 98u + 121u);
    // std::find returns end for a missing key, so at then gives keys.size().
    auto at = [&](const std::string& key) { return std::find(keys.begin(), keys.end(), key) - keys.begin(); };
    EXPECT_EQ(at("tc_title"), 0);
    EXPECT_EQ(at("tc_cancel"), 11);         // last of the application group
    EXPECT_EQ(at("tc_click"), 12);
    EXPECT_EQ(at("tc_scrolldown"), 55);     // last function name
    EXPECT_EQ(at("tc_macro"), 56);
    EXPECT_EQ(at("tc_macro_msg2"), static_cast<long>(keys.size()));  // there is none
    EXPECT_EQ(at("tc_brightness"), 90);
    EXPECT_EQ(at("tc_sys_str5"), 97);
    // The arrays follow from 98 in the order of the sizes above: tc_msg 98–127, tc_ms 128–144,
    // tc_kb 145–151, tc_ms_led 152–166, tc_kb_led 167–183, tc_pad_led 184–198, tc_game_mode
    // 199–208 and tc_adv_str 209–218, the last of 219 keys.
    EXPECT_EQ(at("tc_msg1"), 98);
    EXPECT_EQ(at("tc_msg30"), 127);
    EXPECT_EQ(at("tc_ms1"), 128);
    EXPECT_EQ(at("tc_kb7"), 151);
    EXPECT_EQ(at("tc_ms_led1"), 152);
    EXPECT_EQ(at("tc_kb_led17"), 183);
    EXPECT_EQ(at("tc_pad_led15"), 198);
    EXPECT_EQ(at("tc_game_mode10"), 208);
    EXPECT_EQ(at("tc_adv_str10"), 218);
}

TEST(TextTableTest, ReferenceLanguageFileHasATextForEveryKey) {
    TextTable table;
    // PEXON_TEST_DATA names the folder that holds the reference language file.
    const TextLoadResult result = table.Load(std::filesystem::path(PEXON_TEST_DATA) / "text.xml");
    ASSERT_EQ(result.status, TextLoadStatus::Loaded) << result.detail;
    for (const std::string& key : TextKeys()) EXPECT_FALSE(table.Get(key).empty()) << key;
    EXPECT_EQ(table.Get("tc_title"), u"Pexon");
    EXPECT_EQ(table.Get("tc_adv_str10"), u"Copyright \u00a9 2026 Vexa");
    // The trailing blank must survive loading, as the "blanks are kept" case requires.
    EXPECT_EQ(table.Get("tc_ms7"), u"Mode ");  // "Mode 1": the number follows directly
}

}  // namespace
}  // namespace pexon
