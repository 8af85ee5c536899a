// Fuzzes the catalogue reader: the input is read as Cfg.ini and as Led.ini at once, and the
// whole of DataInit runs over it, so every section reader and value syntax sees it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/Log.h"
#include "app/LogHooks.h"
#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"
#include "catalogue/IniFile.h"
#include "catalogue/Keyboard.h"
#include "catalogue/Sensors.h"
#include "catalogue/ValueSyntax.h"
#include "platform/PlainBox.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Debug=2 in an input opens Log.txt on the desktop: keep it in a folder of our own.
    static std::string desktop = (std::filesystem::temp_directory_path() / "pexon-fuzz-ini-desktop").string();
    std::filesystem::create_directories(desktop);
    setenv("XDG_DESKTOP_DIR", desktop.c_str(), 1);
    pexon::SetPlainBoxHandler([](std::u16string_view, std::u16string_view) {});
    pexon::SetLogDebugOutput([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pexon;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const IniFile ini = IniFile::Parse(bytes);
    DataInitFrom(ini, ini);

    // The look-ups the rest of the program makes over what was read.
    for (int vk = 0; vk < 256; vk += 17) MatrixIndexOfKey(vk);
    if (gVar.pSensorCfg) {
        DpiOfStep(gVar.pSensorCfg->sensorId, gVar.pSensorCfg->defaultLevel);
        StepCodeOf(gVar.pSensorCfg->sensorId, uint32_t(gVar.pSensorCfg->defaultDpi[0]));
    }
    // The list syntax on its own, over the raw text.
    uint32_t values[64];
    ReadList(16, values, 64, ini.GetString("OPT", "List", u"", kListBufferSize));
    LogReset();
    return 0;
}
