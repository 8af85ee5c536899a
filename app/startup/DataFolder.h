// The per-user data folder: profiles and the macro library live in it.
#pragma once

#include <filesystem>

namespace pexon {

// The user's application-data folder followed by the catalogue's appdir, with a trailing
// separator.
std::filesystem::path DataFolderPath();

// Sets gVar.DataFolder to DataFolderPath(), logs "Mk AppData=%s" and creates the folder when
// it is missing; a failure logs "CreateDirectory err=%d" and start-up goes on. Returns whether
// the folder exists afterwards.
bool MakeDataFolder();

}  // namespace pexon
