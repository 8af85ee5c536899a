// AppFont: the one font every skinned window draws its texts with (the skin's font), made once
// at start-up from the catalogue's FontName and the private font file appfont.ttf beside the
// program.
#pragma once

#include "ui/controls/Skin.h"

#include <QFont>

#include <filesystem>
#include <string_view>

namespace pexon {

// Makes AppFont with face `fontName` (14 pixels high, the nearest legible weight to the
// catalogue's thin 90) and registers
// programFolder/appfont.ttf for the process. 1 only when the name is not empty and the font
// file was registered; 0 otherwise (AppFont may then hold the face already, as it was made
// before the file was tried).
int CreateAppFont(std::u16string_view fontName, const std::filesystem::path& programFolder);

// Makes AppFont the fallback: a 14-pixel sans-serif face of normal weight.
void CreateFallbackFont();

// Unregisters the private font file, when it was registered.
void ReleaseAppFont();

// The font (the fallback until one of the above ran).
const QFont& AppFont();

}  // namespace pexon
