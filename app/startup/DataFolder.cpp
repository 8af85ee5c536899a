#include "app/startup/DataFolder.h"

#include <system_error>

#include "app/Log.h"
#include "catalogue/GlobalVars.h"
#include "platform/Folders.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace pexon {

bool IsSingleFolderName(std::u16string_view name) {
    if (name.empty() || name == u"." || name == u"..") return false;
    for (char16_t c : name) {
        if (c == u'/' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

fs::path DataFolderPath() {
    // An empty appdir leaves the application-data folder itself (with a trailing separator).
    if (gVar.appdir.empty()) return LocalAppDataPath() / "";
    // "../../x" or "/x" would move the profiles and macros out of the user's data folder.
    if (!IsSingleFolderName(gVar.appdir)) {
        LogWrite("appdir=%s refused: not a single folder name; the application-data folder is used",
                 Utf16ToUtf8(gVar.appdir).c_str());
        return LocalAppDataPath() / "";
    }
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
