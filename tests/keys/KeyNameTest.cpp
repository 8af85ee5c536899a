/*
 * Checks KeyName, which turns a virtual key code into display text. Fixed names are compared both
 * under an explicit German layout and through the two-argument overload. Mouse buttons must come
 * from the language texts. Codes with no key, including values above 255, must give an empty
 * string.
 */
#include "keys/KeyName.h"

#include <gtest/gtest.h>

#include "TestSources.h"

namespace pexon {
namespace {

struct NameCase {
    uint32_t vk;
    std::u16string name;
};

// Covers both ends of each run, such as 65 and 90. It also covers names that do not follow from
// position: 43 also reads Enter, 108 reads a backslash, and 255 reads empty.
const NameCase kFixedNames[] = {
    {8, u"Backspace"}, {9, u"Tab"}, {12, u"Clr"}, {13, u"Enter"}, {43, u"Enter"},
    {16, u"Shift"}, {17, u"Ctrl"}, {18, u"Alt"}, {19, u"Pause"}, {20, u"CapsLock"},
    {27, u"Esc"}, {32, u"Space"}, {33, u"PageUp"}, {34, u"PageDown"}, {35, u"End"},
    {36, u"Home"}, {37, u"Left"}, {38, u"Up"}, {39, u"Right"}, {40, u"Down"},
    {41, u"Select"}, {42, u"Print"}, {44, u"PrintScreen"}, {45, u"Insert"}, {46, u"Delete"},
    {47, u"Help"},
    {48, u"0"}, {49, u"1"}, {53, u"5"}, {57, u"9"},
    {65, u"A"}, {77, u"M"}, {89, u"Y"}, {90, u"Z"},
    {91, u"L_Win"}, {92, u"R_Win"}, {93, u"App"},
    {96, u"Num 0"}, {101, u"Num 5"}, {105, u"Num 9"},
    {106, u"Num *"}, {107, u"Num +"}, {108, u"\\"}, {109, u"Num -"}, {110, u"Num ."}, {111, u"Num /"},
    {112, u"F1"}, {117, u"F6"}, {121, u"F10"}, {122, u"F11"}, {123, u"F12"},
    {144, u"NumLock"}, {145, u"Scroll Lock"},
    {160, u"L_Shift"}, {161, u"R_Shift"}, {162, u"L_Ctrl"}, {163, u"R_Ctrl"}, {164, u"L_Alt"}, {165, u"R_Alt"},
    {193, u":"}, {194, u"."}, {226, u"<"}, {250, u"Fn"}, {255, u""},
};

// Fixed names never depend on the layout: a German layout (Y and Z swapped, other
// punctuation) and the built-in US table give the same.
TEST(KeyName, FixedNamesIgnoreTheLayout) {
    const test::TestSources texts;
    const CKeyboardLayout german({"de", ""});
    for (const NameCase& c : kFixedNames) {
        SCOPED_TRACE(c.vk);
        EXPECT_EQ(KeyName(c.vk, texts, german), c.name);
        EXPECT_EQ(KeyName(c.vk, texts), c.name);
    }
}

TEST(KeyName, MouseButtonsUseTheLanguageTexts) {
    test::TestSources texts;
    // Codes 240, 241 and 242 read tc_click, tc_menu and tc_middle. Code 243, which FunctionName
    // names with tc_forward, gets no name from KeyName.
    texts.texts = {{"tc_click", u"Left button"}, {"tc_menu", u"Right button"}, {"tc_middle", u"Middle button"}};
    EXPECT_EQ(KeyName(240, texts), u"Left button");
    EXPECT_EQ(KeyName(241, texts), u"Right button");
    EXPECT_EQ(KeyName(242, texts), u"Middle button");
}

// Codes that no key of the keyboard carries have no name, whatever the layout.
TEST(KeyName, CodesWithoutAKeyAreEmpty) {
    const test::TestSources texts;
    const CKeyboardLayout us({"us", ""});
    for (const uint32_t vk : {0u, 7u, 0x5Fu /* sleep */, 0x7Cu /* F13 */, 0xADu /* mute */,
                              243u, 251u, 253u, 254u, 256u, 1000u}) {
        SCOPED_TRACE(vk);
        EXPECT_EQ(KeyName(vk, texts, us), u"");
    }
}

}  // namespace
}  // namespace pexon
