/*
 * Checks how FunctionName turns a stored key entry into display text. The kind in the top byte of
 * funid picks the route. Kind 2 goes through ComboName's long form, and kind 5 looks up dwMacroId
 * in the macro library. Kind 8 with value 164 or 166 reads a key from parameter byte 34 or a DPI
 * step. For the other tested kinds and values, the value alone picks the text. Language texts, DPI
 * steps and macros all come from test::TestSources, which each test fills as it needs.
 */
#include "keys/FunctionName.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "TestSources.h"

namespace pexon {
namespace {

KeyEntry Entry(uint32_t kind, uint32_t value) {
    KeyEntry entry;
    entry.funid = MakeFunid(kind, value);
    return entry;
}

// An entry as it sits in a profile file: funid little-endian at 0, the parameter at 32..35.
KeyEntry EntryFromBytes(uint8_t kind, uint8_t value, std::array<uint8_t, 4> param) {
    // Bytes not written stay zero. Kind 8 with value 164 gives bytes 0..3 as A4 00 00 08, the
    // little-endian funid.
    std::array<uint8_t, 80> bytes{};
    bytes[0] = value;
    bytes[3] = kind;
    // param fills bytes 32..35, so param[2] lands in byte 34, the byte the fire test varies.
    std::memcpy(&bytes[32], param.data(), param.size());
    KeyEntry entry;
    std::memcpy(&entry, bytes.data(), bytes.size());
    return entry;
}

// Some values share one text: 20 and 54, 21 and 53, and 180 and 183. Value 163 is named Shift
// directly. Values 178/179 and 181/182 append + or - to a looked-up text.
struct ValueCase {
    uint32_t value;
    std::u16string text;
};

// Texts come back as "[key]" from the stand-in language table.
const ValueCase kValues[] = {
    {17, u"[tc_click]"},          {18, u"[tc_middle]"},          {19, u"[tc_menu]"},
    {20, u"[tc_forward]"},        {54, u"[tc_forward]"},         {21, u"[tc_back]"},
    {53, u"[tc_back]"},           {22, u"[tc_dclick]"},          {23, u"[tc_three]"},
    {33, u"[tc_kbmedia_msel]"},   {34, u"[tc_PL]"},              {35, u"[tc_stop]"},
    {36, u"[tc_pre_media]"},      {37, u"[tc_next_media]"},      {38, u"[tc_vol_up]"},
    {39, u"[tc_vol_dw]"},         {40, u"[tc_mute]"},            {48, u"[tc_kbmedia_mail]"},
    {49, u"[tc_kbmedia_cal]"},    {50, u"[tc_kbmedia_explore]"}, {51, u"[tc_kbmedia_search]"},
    {52, u"[tc_kbmedia_main]"},   {55, u"[tc_kbmedia_stop]"},    {56, u"[tc_kbmedia_refresh]"},
    {57, u"[tc_kbmedia_favor]"},  {162, u"[tc_key_off]"},        {163, u"Shift"},
    {167, u"[tc_rgb]"},           {168, u"[tc_dpiadd]"},         {169, u"[tc_dpisub]"},
    {170, u"[tc_dpiloop]"},       {171, u"[tc_mdsw]"},           {174, u"[tc_rgbsw]"},
    {176, u"[tc_msg16]"},         {177, u"[tc_msg17]"},          {178, u"[tc_speed] +"},
    {179, u"[tc_speed] -"},       {180, u"[tc_msg20]"},          {183, u"[tc_msg20]"},
    {181, u"[tc_brightness] +"},  {182, u"[tc_brightness] -"},
    // Values without a name.
    {0, u""}, {1, u""}, {24, u""}, {32, u""}, {41, u""}, {47, u""}, {58, u""}, {160, u""},
    {165, u""}, {172, u""}, {173, u""}, {175, u""}, {184, u""}, {0xA0, u""}, {0xFFFFFF, u""},
};

// The value alone picks the text: the same value under every kind but 2 and 5 reads the same.
TEST(FunctionName, ValueDecidesNotKind) {
    const test::TestSources sources;
    for (const ValueCase& c : kValues) {
        // Kinds 2 and 5 are left out because they name combinations and macros. Kind 8 stays in
        // because none of these values is 164 or 166.
        for (const uint32_t kind : {0u, 1u, 3u, 4u, 8u, 9u}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " value " << c.value);
            EXPECT_EQ(FunctionName(Entry(kind, c.value), sources), c.text);
        }
    }
}

TEST(FunctionName, FireNamesTheKeyInByte34) {
    test::TestSources sources;
    // Only two texts are given, so the other mouse and tilt keys show how an unset text comes
    // back. Codes 65 and 13 are named by KeyName, not by a text.
    sources.texts = {{"tc_fire", u"Fire"}, {"tc_titlt1", u"Tilt left"}};
    struct Case {
        uint8_t key;
        std::u16string text;
    };
    // Byte 34 is read as a key code: 245 and 246 are the tilts, 240..244 the mouse buttons, and
    // anything else a keyboard key. Code 0 gives an empty name but keeps the prefix.
    const Case cases[] = {
        {245, u"Fire - Tilt left"}, {246, u"Fire - [tc_titlt2]"}, {240, u"Fire - [tc_click]"},
        {241, u"Fire - [tc_menu]"}, {242, u"Fire - [tc_middle]"}, {243, u"Fire - [tc_forward]"},
        {244, u"Fire - [tc_back]"}, {65, u"Fire - A"},            {13, u"Fire - Enter"},
        {0, u"Fire - "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        // Fire settings in bytes 32 and 33 and anything in byte 35 do not change the name.
        EXPECT_EQ(FunctionName(EntryFromBytes(8, 164, {0x12, 0x34, c.key, 0xAA}), sources), c.text);
    }
}

TEST(FunctionName, DpiLockShowsTheDpiOfItsStep) {
    test::TestSources sources;
    sources.texts = {{"tc_snipe", u"Sniper"}};
    // dwParam is a 1-based step index, so 1 picks 400 and 3 picks 1600. Values 0, 4 and 0xFFFFFFFF
    // fall outside the three steps and print 0.
    sources.dpiSteps = {400, 800, 1600};
    struct Case {
        uint32_t param;
        std::u16string text;
    };
    const Case cases[] = {
        {1, u"Sniper - 400"}, {3, u"Sniper - 1600"},
        {4, u"Sniper - 0"},  // beyond the sensor's steps
        {0, u"Sniper - 0"},  // no step at all
        {0xFFFFFFFF, u"Sniper - 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        KeyEntry entry = Entry(8, 166);
        entry.dwParam = c.param;
        EXPECT_EQ(FunctionName(entry, sources), c.text);
    }
    sources.dpiSteps.clear();  // no sensor is current
    KeyEntry entry = Entry(8, 166);
    // A valid index against an empty step list also prints 0.
    entry.dwParam = 1;
    EXPECT_EQ(FunctionName(entry, sources), u"Sniper - 0");
}

TEST(FunctionName, MacroByItsNameInTheLibrary) {
    test::TestSources sources;
    sources.texts = {{"tc_mac_def", u"Macro"}};
    // A stored name is cut at its first NUL. So the 14 characters of Rush, two NULs and old name
    // print as Rush.
    sources.macros = {
        {0x123456, u"Build order"},
        {0x000042, u""},
        {0x000043, std::u16string(u"Rush\0\0old name", 14)},  // the rest of a fixed-size field
    };
    struct Case {
        uint32_t id;
        std::u16string text;
    };
    // An id missing from the library gives an empty string with no Macro prefix. An empty stored
    // name still keeps the prefix.
    const Case cases[] = {
        {0x123456, u"Macro - Build order"},
        {0x000042, u"Macro - "},
        {0x000043, u"Macro - Rush"},
        {0x777777, u""},  // deleted from the library
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        KeyEntry entry = Entry(5, 0);
        entry.dwMacroId = c.id;
        entry.bModifier = 0x01;  // key bytes of a macro entry are not looked at
        entry.key1 = 65;
        EXPECT_EQ(FunctionName(entry, sources), c.text);
    }
}

TEST(FunctionName, KeyCombinationsByTheirLongName) {
    const test::TestSources sources;
    struct Case {
        uint32_t value;
        uint8_t bModifier;
        uint8_t key1;
        uint8_t key2;
        std::u16string text;
    };
    // Each case uses ComboName's long form, never the short one, so modifier sides are named, as
    // in L-Ctrl + R-Shift + A.
    const Case cases[] = {
        {0xA0, 0x00, 250, 0, u"Fn"},
        {0xA1, 0x01, 250, 0, u"L-Ctrl + Fn"},
        {0xA1, 0x21, 65, 0, u"L-Ctrl + R-Shift + A"},
        {0xA0, 0x00, 65, 66, u"A + B"},
        {0xA0, 0x00, 250, 65, u"Fn"},  // Fn alone, whatever key2 holds
        {17, 0x00, 9, 0, u"Tab"},      // kind 2 is a combination even with a click's value
        {0xA0, 0x00, 0, 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "modifier " << int(c.bModifier) << " key1 " << int(c.key1));
        KeyEntry entry = Entry(2, c.value);
        entry.bModifier = c.bModifier;
        entry.key1 = c.key1;
        entry.key2 = c.key2;
        EXPECT_EQ(FunctionName(entry, sources), c.text);
    }
}

}  // namespace
}  // namespace pexon
