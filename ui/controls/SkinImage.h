// Skin images and the shared interface font. Images come from the skin folder beside the
// program ("skins/<name>", the mouse pictures from "skins/mouse/<name>"), decoded once into
// 32-bit premultiplied ARGB; an image that is missing or unreadable is null (width 0) and
// counts as absent.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <filesystem>
#include <string_view>

class QColor;
class QFont;

namespace pexon {

std::filesystem::path SkinPath(std::u16string_view name);
std::filesystem::path MouseSkinPath(std::u16string_view name);
QImage LoadSkinImage(std::u16string_view name);
QImage LoadMouseSkinImage(std::u16string_view name);
QImage LoadImageFile(const std::filesystem::path& path);

// The part rc of a background image, as a control placed at rc sees it (transparent where rc
// leaves the image); null when there is no background.
QImage CutBackground(const QImage& background, const QRect& rc);

// The shared interface font of the skinned windows, made once at start-up; null until then
// (controls then use their own font). Not owned.
void SetSharedUiFont(const QFont* pFont);
const QFont* SharedUiFont();

// A colour of the catalogue (0x00BBGGRR) as Qt's, opaque.
QColor ColorOf(std::uint32_t clr);

}  // namespace pexon
