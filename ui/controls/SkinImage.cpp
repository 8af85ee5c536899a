/*
 * Free-function forms of the skin's paths and image loading, plus a process-wide pointer to the
 * interface font and a catalogue colour conversion; no decoded image is kept here.
 */
#include "ui/controls/SkinImage.h"

#include "catalogue/GlobalVars.h"
#include "platform/Text.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>

namespace pexon {

namespace {
// Set by SetSharedUiFont and not owned, so the font must outlive every reader of SharedUiFont.
const QFont* gSharedUiFont = nullptr;
}  // namespace

std::filesystem::path SkinPath(std::u16string_view name) {
    return gVar.ProgramFolder / "skins" / std::filesystem::path(Utf16ToUtf8(name));
}

std::filesystem::path MouseSkinPath(std::u16string_view name) {
    return gVar.ProgramFolder / "skins" / "mouse" / std::filesystem::path(Utf16ToUtf8(name));
}

// Decodes the file again on every call; the result is null when the file is missing or unreadable.
QImage LoadImageFile(const std::filesystem::path& path) {
    QImage image(QString::fromStdString(path.string()));
    if (image.isNull()) {
        return {};
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage LoadSkinImage(std::u16string_view name) { return LoadImageFile(SkinPath(name)); }

QImage LoadMouseSkinImage(std::u16string_view name) { return LoadImageFile(MouseSkinPath(name)); }

QImage CutBackground(const QImage& background, const QRect& rc) {
    if (background.isNull() || rc.isEmpty()) {
        return {};
    }
    QImage part(rc.size(), QImage::Format_ARGB32_Premultiplied);
    part.fill(Qt::transparent);
    QPainter dc(&part);
    dc.setCompositionMode(QPainter::CompositionMode_Source);
    dc.drawImage(QPoint(0, 0), background, rc);
    return part;
}

void SetSharedUiFont(const QFont* pFont) { gSharedUiFont = pFont; }

const QFont* SharedUiFont() { return gSharedUiFont; }

// Byte 0 is red, byte 1 green and byte 2 blue, and the top byte is ignored: 0x00332211 gives
// (0x11,0x22,0x33).
QColor ColorOf(std::uint32_t clr) {
    return QColor(int(clr & 0xFF), int((clr >> 8) & 0xFF), int((clr >> 16) & 0xFF));
}

}  // namespace pexon
