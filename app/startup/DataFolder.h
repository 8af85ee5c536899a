// The per-user data folder: profiles and the macro library live in it.
#pragma once

#include <filesystem>
#include <string_view>

namespace pexon {

// Whether the catalogue's appdir names one folder: not empty, not "." or "..", no '/' and
// no control character.
bool IsSingleFolderName(std::u16string_view name);

// The user's application-data folder followed by the catalogue's appdir, with a trailing
// separator. An appdir that is not a single folder name is refused (logged) and the
// application-data folder itself is used, as for an empty one.
std::filesystem::path DataFolderPath();

// Sets gVar.DataFolder to DataFolderPath(), logs "Mk AppData=%s" and creates the folder when
// it is missing; a failure logs "CreateDirectory err=%d" and start-up goes on. Returns whether
// the folder exists afterwards.
bool MakeDataFolder();

}  // namespace pexon
