/*
 * Prepares the global state the commands rely on, in a fixed order: the program folder first,
 * since text.xml is read from it, then texts, catalogue and desktop backend, and last the data
 * folder. Each failure prints one line to standard error and returns false.
 */
#include "cli/CoreSetup.h"

#include <cstdio>

#include "app/TextTable.h"
#include "app/startup/DataFolder.h"
#include "app/startup/StartupProblems.h"
#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"
#include "device/desktop/DesktopMouseSettings.h"
#include "platform/Folders.h"

namespace pexon::cli {

bool FindProgramFolder() {
    gVar.ProgramFolder = ProgramFolderPath();
    // CatalogueProblem's message is printed exactly as given.
    if (const auto problem = CatalogueProblem(gVar.ProgramFolder)) {
        std::fprintf(stderr, "pexonctl: %s\n", problem->c_str());
        return false;
    }
    return true;
}

bool SetUpCore() {
    if (!FindProgramFolder()) return false;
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
