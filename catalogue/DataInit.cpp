#include "catalogue/DataInit.h"

#include "catalogue/GlobalVars.h"
#include "catalogue/Readers.h"
#include "catalogue/Sensors.h"
#include "platform/Folders.h"

namespace pexon {
namespace {

// The only firmware family whose keyboard has an LED layout and an Fn layer.
constexpr int kKeyboardFirmwareWithLeds = 20;

IniFile LoadCatalogueFile(const char* name) {
    // The program asks for "cfg.ini" and "Cfg.ini" alike.
    const auto path = FindFileNoCase(gVar.ProgramFolder, name);
    return path ? IniFile::Load(*path) : IniFile();
}

void ClearCatalogue() {
    static const CatalogueVars kCleared{};
    static_cast<CatalogueVars&>(gVar) = kCleared;
    hwParam = HwParam{};
}

}  // namespace

int DataInit() {
    const IniFile cfg = LoadCatalogueFile("Cfg.ini");
    const IniFile led = LoadCatalogueFile("Led.ini");
    return DataInitFrom(cfg, led);
}

int DataInitFrom(const IniFile& cfg, const IniFile& led) {
    ClearCatalogue();
    BuildSensorDpiTables();
    // Entries no key of the catalogue fills stay "no key", without an Fn function.
    for (KeyEntry& e : gVar.kb.keys) {
        e.nMatrixIndex = -1;
        e.nFnSlot = -1;
    }

    ReadOptions(cfg);
    if (gVar.MsFw != 0) ReadMouse(cfg);
    if (gVar.KbFw != 0) ReadKeyboard(cfg);
    if (gVar.PadFw != 0) ReadPad(cfg);
    if (gVar.MsFw != 0) LayoutMouseButtons();
    if (gVar.KbFw == kKeyboardFirmwareWithLeds) {
        ReadLedLayout(led);
        ReadFnKeys(cfg);
    }
    FillHwParam();
    return 1;
}

}  // namespace pexon
