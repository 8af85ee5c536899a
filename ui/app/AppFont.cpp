#include "ui/app/AppFont.h"

#include "platform/Text.h"

#include <QFontDatabase>

#include <optional>

namespace pexon {
namespace {

QFont MakeFallbackFont() {
    QFont font(QString::fromLatin1(kFallbackFontFace));
    font.setPixelSize(kAppFontPixelSize);
    font.setWeight(QFont::Normal);
    // The face exists on few systems; a swiss (sans-serif) face stands in for it.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// Made on first use, not at static start: a font needs the application object.
std::optional<QFont> gAppFont;
int gFontFileId = -1;

}  // namespace

int CreateAppFont(std::u16string_view fontName, const std::filesystem::path& programFolder) {
    if (fontName.empty()) return 0;

    QFont font(QString::fromStdU16String(std::u16string(fontName)));
    font.setPixelSize(kAppFontPixelSize);
    // The catalogue font is drawn thinner than normal text (weight 90 of 1000).
    font.setWeight(static_cast<QFont::Weight>(90));
    gAppFont = font;

    if (gFontFileId < 0) {
        const std::filesystem::path file = programFolder / "appfont.ttf";
        gFontFileId = QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
    }
    return gFontFileId >= 0 ? 1 : 0;
}

void CreateFallbackFont() {
    gAppFont = MakeFallbackFont();
}

void ReleaseAppFont() {
    if (gFontFileId >= 0) {
        QFontDatabase::removeApplicationFont(gFontFileId);
        gFontFileId = -1;
    }
    // Fonts go before the application object does.
    gAppFont.reset();
}

const QFont& AppFont() {
    if (!gAppFont) CreateFallbackFont();
    return *gAppFont;
}

}  // namespace pexon
