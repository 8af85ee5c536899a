/*
 * Checks how modifier bits plus up to two key codes become text, and which single key code
 * KeyOfEntry takes from a kind-2 entry. The long form names the left or right side of each
 * modifier, and the short form merges both sides into one name. Key names come from the key-name
 * table, and the mouse button text comes from the test sources.
 */
#include "keys/KeyCombo.h"

#include <gtest/gtest.h>

#include "TestSources.h"

namespace pexon {
namespace {

// As the cases show, the bits of bModifier are 0x01 L-Ctrl, 0x02 L-Shift, 0x04 L-Alt and 0x08
// L-Win, and the high nibble holds the same four on the right. Names appear in Ctrl, Alt, Shift,
// Win order, not in bit order.
struct ComboCase {
    uint8_t bModifier;
    uint8_t key1;
    uint8_t key2;
    std::u16string longName;
    std::u16string shortName;
};

const ComboCase kCombos[] = {
    {0x21, 65, 0, u"L-Ctrl + R-Shift + A", u"Ctrl + Shift + A"},
    {0x00, 250, 0, u"Fn", u"Fn"},
    {0x01, 250, 0, u"L-Ctrl + Fn", u"Ctrl + Fn"},
    // Every modifier, in display order; the short form names each pair once.
    {0xFF, 0, 0, u"L-Ctrl + L-Alt + L-Shift + L-Win + R-Ctrl + R-Alt + R-Shift + R-Win",
     u"Ctrl + Alt + Shift + Win"},
    {0x11, 0, 0, u"L-Ctrl + R-Ctrl", u"Ctrl"},
    {0x44, 9, 0, u"L-Alt + R-Alt + Tab", u"Alt + Tab"},
    {0x80, 112, 0, u"R-Win + F1", u"Win + F1"},
    {0x22, 0, 0, u"L-Shift + R-Shift", u"Shift"},
    {0x00, 65, 66, u"A + B", u"A + B"},
    {0x00, 0, 66, u"B", u"B"},  // key2 alone
    {0x02, 240, 0, u"L-Shift + Left button", u"Shift + Left button"},
    {0x00, 0, 0, u"", u""},
};

TEST(ComboName, LongAndShortForms) {
    test::TestSources texts;
    // Only the text behind code 240 is supplied, and only the Shift + Left button case needs it.
    texts.texts = {{"tc_click", u"Left button"}};
    for (const ComboCase& c : kCombos) {
        SCOPED_TRACE(testing::Message() << "modifier " << int(c.bModifier) << " keys " << int(c.key1) << ","
                                        << int(c.key2));
        EXPECT_EQ(ComboName(c.bModifier, c.key1, c.key2, texts), c.longName);
        EXPECT_EQ(ComboNameShort(c.bModifier, c.key1, c.key2, texts), c.shortName);
    }
}

// Builds a kind-2 entry, the kind that FunctionName reads as a key combination, with the value
// packed beside the kind in funid.
KeyEntry KeyFunction(uint32_t value, uint8_t bModifier, uint8_t key1) {
    KeyEntry entry;
    entry.funid = MakeFunid(2, value);
    entry.bModifier = bModifier;
    entry.key1 = key1;
    return entry;
}

TEST(KeyOfEntry, KeyAloneOrFirstModifierInOrder) {
    struct Case {
        KeyEntry entry;
        uint8_t vk;
    };
    // Expected codes follow the key-name table: 160/161 Shift, 162/163 Ctrl, 164/165 Alt, 91/92
    // Win. Each two-bit case checks one step of the order L-Ctrl, R-Ctrl, L-Shift, R-Shift, L-Alt,
    // R-Alt, L-Win, R-Win. For example, 0x12 holds R-Ctrl and L-Shift and yields 163.
    const Case cases[] = {
        {KeyFunction(0xA0, 0x00, 65), 65},
        {KeyFunction(0xA1, 0x00, 65), 65},
        {KeyFunction(0xA0, 0x00, 0), 0},
        {KeyFunction(0xA1, 0x01, 65), 162},   // a modifier wins over key1
        {KeyFunction(0xA1, 0x12, 0), 163},    // right Ctrl before left Shift
        {KeyFunction(0xA1, 0x24, 0), 161},    // right Shift before left Alt
        {KeyFunction(0xA1, 0x48, 0), 165},    // right Alt before left Win
        {KeyFunction(0xA1, 0x02, 0), 160},
        {KeyFunction(0xA1, 0x04, 0), 164},
        {KeyFunction(0xA1, 0x88, 0), 91},
        {KeyFunction(0xA1, 0x80, 0), 92},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "modifier " << int(c.entry.bModifier));
        EXPECT_EQ(KeyOfEntry(c.entry), c.vk);
    }
}

TEST(KeyOfEntry, OtherKindsHaveNoKey) {
    for (const uint32_t kind : {0u, 1u, 3u, 4u, 5u, 8u, 9u}) {
        // The entry would yield 162 as kind 2. Replacing only the kind shows that the kind alone
        // makes the result 0.
        KeyEntry entry = KeyFunction(0xA0, 0x01, 65);
        entry.funid = MakeFunid(kind, 0xA0);
        SCOPED_TRACE(kind);
        EXPECT_EQ(KeyOfEntry(entry), 0);
    }
}

}  // namespace
}  // namespace pexon
