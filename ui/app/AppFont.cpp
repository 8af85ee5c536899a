/*
 * Sets the skin's font face and registers the font file beside the program once per process;
 * ReleaseAppFont unregisters it and frees the skin's font.
 */
#include "ui/app/AppFont.h"

#include "ui/controls/Skin.h"

#include <QFontDatabase>
#include <QString>

namespace pexon {
namespace {

// Id from QFontDatabase; -1 while no font file is registered.
int gFontFileId = -1;

}  // namespace

int CreateAppFont(std::u16string_view fontName, const std::filesystem::path& programFolder) {
    // An empty name leaves both the skin font and the font file untouched.
    if (fontName.empty()) return 0;
    CSkin::Instance().SetFontFace(fontName);
    if (gFontFileId < 0) {
        const std::filesystem::path file = programFolder / "appfont.ttf";
        gFontFileId = QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
    }
    return gFontFileId >= 0 ? 1 : 0;
}

void CreateFallbackFont() { CSkin::Instance().SetFontFace({}); }

void ReleaseAppFont() {
    if (gFontFileId >= 0) {
        QFontDatabase::removeApplicationFont(gFontFileId);
        gFontFileId = -1;
    }
    // Fonts go before the application object does.
    CSkin::Instance().ReleaseFont();
}

const QFont& AppFont() { return CSkin::Instance().Font(); }

}  // namespace pexon
