/*
 * Gives the colour pickers a 14-pixel sans-serif font and loads skin images from the skins folder
 * under the program folder as premultiplied ARGB, returning a null image when loading fails. It
 * also centres a dialog on its owner's window or, failing that, on the primary screen.
 */
#include "ui/pages/ColorPickSkin.h"

#include "catalogue/GlobalVars.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <string>

namespace pexon {

QFont PickerFont() {
    QFont font(QStringLiteral("MS Shell Dlg"));
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QImage LoadSkinImage(std::string_view name) {
    const std::filesystem::path path = gVar.ProgramFolder / "skins" / std::string(name);
    QImage image;
    if (!image.load(QString::fromStdString(path.string()))) return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void CentreOnOwner(QWidget& dialog, QWidget* pOwner) {
    QRect area;
    if (pOwner && pOwner->window()->isVisible()) {
        area = pOwner->window()->frameGeometry();
    } else if (const QScreen* pScreen = QGuiApplication::primaryScreen()) {
        area = pScreen->availableGeometry();
    }
    if (area.isEmpty()) return;
    const QSize size = dialog.size();
    // Example: an area 1920 pixels wide, centred at x 959, puts a 385-wide dialog at x 767.
    dialog.move(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2);
}

}  // namespace pexon
