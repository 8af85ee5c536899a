// What every pexonctl command that works on the catalogue, profiles or macros needs first: the
// program folder, the language texts, the catalogue (DataInit) and the per-user data folder.
#pragma once

namespace pexon::cli {

// Sets gVar.ProgramFolder from ProgramFolderPath() and checks that it holds a Cfg.ini. Without
// one it prints, once, which folder it looked in and how to name another, and returns false:
// the caller then ends with exit code 1 before anything is read or written.
bool FindProgramFolder();

// FindProgramFolder, then loads text.xml, runs DataInit, installs the desktop's
// mouse-settings backend (InstallDesktopMouseSettings) and makes gVar.DataFolder (the user's
// application-data folder + the catalogue's appdir), creating it when missing. Plain boxes
// raised meanwhile go to whatever handler is installed. Returns false (after printing why to
// standard error) when there is no catalogue or the data folder cannot be made.
bool SetUpCore();

}  // namespace pexon::cli
