// What every pexonctl command that works on profiles or macros needs first: the program
// folder, the language texts, the catalogue (DataInit) and the per-user data folder.
#pragma once

namespace pexon::cli {

// Sets gVar.ProgramFolder from ProgramFolderPath(), loads text.xml, runs DataInit, installs
// the desktop's mouse-settings backend (InstallDesktopMouseSettings) and makes
// gVar.DataFolder (the user's application-data folder + the catalogue's appdir), creating it
// when missing. Plain boxes raised meanwhile go to whatever handler is installed. Returns
// false (after printing why to standard error) when the data folder cannot be made.
bool SetUpCore();

}  // namespace pexon::cli
