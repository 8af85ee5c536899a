// The reference catalogue of data/ (a mouse with the 0x3360 sensor: six DPI levels, three key
// modes, ten buttons with the key-mode switch locked on button 8; the keyboard with 15
// effects and five game groups; the pad) with its language texts, and a profile made from
// its defaults. The catalogue's boxes are recorded; the values from before come back after.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/TextTable.h"
#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"
#include "platform/PlainBox.h"
#include "platform/Text.h"
#include "profiles/ProfileDefaults.h"

namespace pexon::test {

// An entry of a function that needs no more than its code (and a macro's id, a parameter).
inline KeyEntry Entry(FunctionCode funid, uint32_t macroId = 0, uint32_t param = 0) {
    KeyEntry e;
    e.funid = funid;
    e.dwMacroId = macroId;
    e.dwParam = param;
    return e;
}

class ReferenceProfileTest : public testing::Test {
protected:
    void SetUp() override {
        m_saved = gVar;
        m_savedHw = hwParam;
        m_savedBox = SetPlainBoxHandler([this](std::u16string_view caption, std::u16string_view text) {
            boxes.push_back(Utf16ToUtf8(caption) + ": " + Utf16ToUtf8(text));
        });
        gVar.ProgramFolder = PEXON_TEST_DATA;
        ASSERT_EQ(DataInit(), 1);
        ASSERT_TRUE(boxes.empty()) << boxes.front();
        LoadTexts(std::filesystem::path(PEXON_TEST_DATA) / "text.xml");
        ASSERT_FALSE(Text("tc_ms13").empty());
        profile = CreateProfile(u"Edited");
        ASSERT_TRUE(profile);
    }
    void TearDown() override {
        Texts().Clear();
        SetPlainBoxHandler(m_savedBox);
        static_cast<CatalogueVars&>(gVar) = m_saved;
        gVar.ProgramFolder = m_saved.ProgramFolder;
        hwParam = m_savedHw;
    }

    std::unique_ptr<Profile> profile;
    std::vector<std::string> boxes;

private:
    GlobalVars m_saved;
    HwParam m_savedHw;
    PlainBoxHandler m_savedBox;
};

}  // namespace pexon::test
