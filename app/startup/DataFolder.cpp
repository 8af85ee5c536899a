#include "app/startup/DataFolder.h"

#include <system_error>

#include "app/Log.h"
#include "catalogue/GlobalVars.h"
#include "platform/Folders.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace pexon {

fs::path DataFolderPath() {
    // An empty appdir leaves the application-data folder itself (with a trailing separator).
    return LocalAppDataPath() / Utf16ToUtf8(gVar.appdir) / "";
}

bool MakeDataFolder() {
    gVar.DataFolder = DataFolderPath();
    LogWrite("Mk AppData=%s", gVar.DataFolder.c_str());
    std::error_code ec;
    if (fs::is_directory(gVar.DataFolder, ec)) return true;
    // On a fresh account even ~/.local/share may be missing, so every missing level is made.
    fs::create_directories(gVar.DataFolder, ec);
    if (ec) {
        LogWrite("CreateDirectory err=%d", ec.value());
        return false;
    }
    return true;
}

}  // namespace pexon
