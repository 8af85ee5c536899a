#include "cli/CoreSetup.h"

#include <cstdio>

#include "app/TextTable.h"
#include "app/startup/DataFolder.h"
#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"
#include "device/desktop/DesktopMouseSettings.h"
#include "platform/Folders.h"

namespace pexon::cli {

bool SetUpCore() {
    gVar.ProgramFolder = ProgramFolderPath();
    LoadTexts(gVar.ProgramFolder / "text.xml");
    DataInit();
    // An apply with the system settings writes them through the desktop's backend.
    InstallDesktopMouseSettings();
    if (!MakeDataFolder()) {
        std::fprintf(stderr, "pexonctl: cannot create the data folder %s\n", gVar.DataFolder.c_str());
        return false;
    }
    return true;
}

}  // namespace pexon::cli
