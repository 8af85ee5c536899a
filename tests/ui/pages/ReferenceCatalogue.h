// For page tests: the reference catalogue of the build's program folder with the product's
// look (texts, text colours, font), the plain boxes it shows recorded in `boxes`; the values
// and box handler from before come back on unloading.
#pragma once

#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"
#include "platform/PlainBox.h"
#include "platform/Text.h"
#include "tests/ui/Screenshot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pexon::test {

class ReferenceCatalogue {
protected:
    // From SetUp; a fatal failure when the catalogue does not load.
    void LoadReferenceCatalogue() {
        m_saved = gVar;
        m_savedBox = SetPlainBoxHandler([this](std::u16string_view caption, std::u16string_view text) {
            boxes.push_back(Utf16ToUtf8(caption) + ": " + Utf16ToUtf8(text));
        });
        gVar.ProgramFolder = PEXON_TEST_PROGRAM;
        ASSERT_EQ(DataInit(), 1);
        m_pLook = std::make_unique<CProductLook>();
    }
    void UnloadReferenceCatalogue() {
        m_pLook.reset();
        SetPlainBoxHandler(m_savedBox);
        static_cast<CatalogueVars&>(gVar) = m_saved;
        gVar.ProgramFolder = m_saved.ProgramFolder;
    }
    // The reference catalogue's pop-window colours (the product look sets only the texts').
    static void UseReferencePopColours() {
        gVar.PopWndTrans = 230;
        gVar.ClrPopWndBkg = MakeRgb(18, 20, 24);
        gVar.ClrPopWndFrame = MakeRgb(48, 52, 60);
    }

    std::vector<std::string> boxes;

private:
    GlobalVars m_saved;
    PlainBoxHandler m_savedBox;
    std::unique_ptr<CProductLook> m_pLook;
};

}  // namespace pexon::test
