// Renders the manifest's images, encodes them and lays them into the program folder.
#pragma once

#include <QByteArray>
#include <QImage>

#include <filesystem>
#include <optional>
#include <string>

#include "SkinManifest.h"

namespace pexon::skinpack {

// One image of the table drawn at `size` on a transparent canvas.
QImage RenderSkinImage(const SkinImage& image, const SkinContext& context, const QSize& size);

// The file's bytes in the image's format; nullopt (with a reason) when encoding fails.
// The same input gives the same bytes: no time stamps, fixed resolution.
std::optional<QByteArray> EncodeSkinImage(const SkinImage& image, const SkinContext& context,
                                          std::string& error);

// The text of skins/manifest.txt: one line per generated file.
QByteArray ManifestText(const std::vector<SkinImage>& images);

struct SkinPackStats {
    int written = 0;    // files created or changed
    int unchanged = 0;  // files that already held the same bytes (left untouched)
};

// Renders the whole pack first and writes only when every image encoded; each file is
// replaced atomically (temporary file, then rename), so a failure never leaves a file cut
// short. Returns false with a reason in `error`.
bool WriteSkinPack(const std::filesystem::path& programFolder, const SkinCatalogue& catalogue,
                   SkinPackStats& stats, std::string& error);

}  // namespace pexon::skinpack
