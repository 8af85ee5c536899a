/*
 * Tests the HTML character-reference decoder and its named-entity table. The first test checks
 * that the table's names and code points are distinct. The second looks up sample names from each
 * HTML 4 group, plus apos, and checks that lookups are case-sensitive. The third runs whole
 * strings through DecodeCharacterReferences, covering named, decimal and hex references,
 * out-of-range code points, and malformed references that must stay exactly as written.
 */
#include "app/HtmlEntities.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/Text.h"

namespace pexon {
namespace {

std::u16string Decode(const std::string& text) { return Utf8ToUtf16(DecodeCharacterReferences(text)); }

TEST(HtmlEntitiesTest, TableHoldsEveryHtml4EntityOnce) {
    std::set<std::string> names;
    std::set<char32_t> codePoints;
    // Sets keep only distinct values, so the counts checked below are of different names and
    // different code points.
    for (size_t i = 0; i < kNamedEntityCount; ++i) {
        names.insert(NamedEntities()[i].name);
        codePoints.insert(NamedEntities()[i].codePoint);
    }
    // HTML 4 gives every one of its 252 names a character of its own; XML adds apos.
    EXPECT_EQ(names.size(), 253u);
    EXPECT_EQ(codePoints.size(), 253u);
}

TEST(HtmlEntitiesTest, NamedEntitiesFromEachHtml4Group) {
    struct Case {
        const char* name;
        char32_t codePoint;
    };
    // Values from the HTML 4.01 entity sets (Latin-1, symbols, special) and XML.
    const std::vector<Case> cases = {
        {"nbsp", 0xA0},    {"shy", 0xAD},       {"yuml", 0xFF},    {"ETH", 0xD0},    {"eth", 0xF0},
        {"fnof", 0x192},   {"Omega", 0x3A9},    {"sigmaf", 0x3C2}, {"thetasym", 0x3D1}, {"upsih", 0x3D2},
        {"piv", 0x3D6},    {"bull", 0x2022},    {"oline", 0x203E}, {"image", 0x2111}, {"weierp", 0x2118},
        {"alefsym", 0x2135}, {"crarr", 0x21B5}, {"hArr", 0x21D4},  {"lowast", 0x2217}, {"there4", 0x2234},
        {"sdot", 0x22C5},  {"lang", 0x2329},    {"rang", 0x232A},  {"loz", 0x25CA},   {"diams", 0x2666},
        {"OElig", 0x152},  {"Yuml", 0x178},     {"tilde", 0x2DC},  {"zwnj", 0x200C},  {"rlm", 0x200F},
        {"permil", 0x2030}, {"euro", 0x20AC},   {"quot", 0x22},    {"amp", 0x26},     {"lt", 0x3C},
        {"gt", 0x3E},      {"apos", 0x27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SCOPED_TRACE tags any failure with the entity name, since one loop covers every case.
        EXPECT_EQ(LookupNamedEntity(c.name), c.codePoint);
    }
    EXPECT_FALSE(LookupNamedEntity("Amp").has_value());  // names are case-sensitive
    EXPECT_FALSE(LookupNamedEntity("hellip2").has_value());
}

TEST(HtmlEntitiesTest, ReferencesDecodeOrStayAsWritten) {
    struct Case {
        const char* input;
        std::u16string expected;
    };
    // In the last case, the first & starts no reference, &amp; decodes to &, and the trailing ; is
    // plain text, which gives "&&;".
    const std::vector<Case> cases = {
        {"&amp;&eacute;&#233;", u"&\u00e9\u00e9"},
        {"&#xE9;&#XE9;&#x20ac;", u"\u00e9\u00e9\u20ac"},
        {"&#x1F600;", u"\U0001F600"},
        {"&lt;b&gt; &quot;q&quot; &apos;a&apos;", u"<b> \"q\" 'a'"},
        {"a&#0;b", u"ab"},                           // the zero character is dropped
        {"&#xD800;&#1114112;", u"\ufffd\ufffd"},     // a surrogate, one past U+10FFFF
        {"&#99999999999999999999999;", u"\ufffd"},   // no overflow into a valid value
        {"&unknown; & &amp &#; &#x; &#12a; &;", u"&unknown; & &amp &#; &#x; &#12a; &;"},
        {"&thetasymx; &eacute", u"&thetasymx; &eacute"},
        {"end &", u"end &"},
        {"&&amp;;", u"&&;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Decode(c.input), c.expected);
    }
}

}  // namespace
}  // namespace pexon
