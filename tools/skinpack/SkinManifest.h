// The skin pack's one table: every image the program names, with its size, its role and
// the function that draws it. The generator writes exactly these files; the tests check
// them against this table.
#pragma once

#include <QSize>

#include <functional>
#include <string>
#include <vector>

#include "SkinDrawing.h"

namespace pexon::skinpack {

enum class SkinFormat {
    Png,  // PNG with alpha (also the .skn masks, which the program decodes as images)
    Bmp,  // 24-bit BMP without alpha (the skinned menus' item bitmaps)
    Ico,  // icon file holding PNG images of 16, 32, 48 and 256 pixels
};

using DrawFunction = std::function<void(QPainter&, const QRectF&, const SkinContext&)>;

struct SkinImage {
    std::string path;   // relative to the program folder, '/' separated
    QSize size;         // the largest size for an icon file
    std::string role;
    SkinFormat format = SkinFormat::Png;
    DrawFunction draw;
};

// The sizes an icon file carries.
const std::vector<int>& IconSizes();

std::vector<SkinImage> SkinManifest(const SkinCatalogue& catalogue);

}  // namespace pexon::skinpack
