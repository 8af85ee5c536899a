/*
 * Turns each manifest image into file bytes and lays them under the program folder.
 * RenderSkinImage draws one image on a transparent canvas. EncodeSkinImage saves it as PNG, as
 * BMP, or as a multi-size icon built by EncodeIcon. WriteSkinPack encodes the whole pack into
 * memory, adds ManifestText's listing, then replaces only the files whose bytes differ from disk,
 * each through a temporary file and a rename.
 */
#include "SkinWriter.h"

#include <QBuffer>
#include <QPainter>

#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

namespace pexon::skinpack {
namespace {

// 96 dots per inch, written into every PNG's resolution chunk whatever screen the
// generator runs on.
constexpr int kDotsPerMeter = 3780;

// Saves through an in-memory buffer; nullopt when QImage::save fails, for example when no image
// plugin handles the format.
std::optional<QByteArray> Encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format)) return std::nullopt;
    return bytes;
}

void PutLe16(QByteArray& out, int v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void PutLe32(QByteArray& out, qint64 v) {
    for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xFF));
}

// An icon file: the 6-byte header, one 16-byte entry per image, then the PNG images.
std::optional<QByteArray> EncodeIcon(const SkinImage& image, const SkinContext& context) {
    std::vector<QByteArray> pngs;
    for (int size : IconSizes()) {
        QImage rendered = RenderSkinImage(image, context, QSize(size, size));
        auto png = Encode(rendered.convertToFormat(QImage::Format_ARGB32), "PNG");
        if (!png) return std::nullopt;
        pngs.push_back(*png);
    }
    QByteArray out;
    PutLe16(out, 0);  // reserved
    PutLe16(out, 1);  // an icon, not a cursor
    PutLe16(out, int(pngs.size()));
    // Images start right after the header and the entry table: with three sizes the first PNG sits
    // at 6 + 16 × 3 = 54, and each later one follows the previous one's byte count.
    qint64 offset = 6 + 16 * qint64(pngs.size());
    for (size_t i = 0; i < pngs.size(); ++i) {
        // IconSizes() is read by index, so entry i describes the PNG rendered in the i-th pass of
        // the loop above.
        const int size = IconSizes()[i];
        // Width and height each take one byte, so a size of 256 or more is written as 0.
        out.append(char(size >= 256 ? 0 : size));  // 0 stands for 256
        out.append(char(size >= 256 ? 0 : size));
        out.append(char(0));  // no palette
        out.append(char(0));  // reserved
        PutLe16(out, 1);      // colour planes
        PutLe16(out, 32);     // bits per pixel
        PutLe32(out, pngs[i].size());
        PutLe32(out, offset);
        offset += pngs[i].size();
    }
    for (const QByteArray& png : pngs) out.append(png);
    return out;
}

std::optional<QByteArray> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Reads the whole file; nullopt only when it cannot be opened, so a missing file never
    // compares equal to new bytes.
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

bool WriteAtomically(const std::filesystem::path& path, const QByteArray& bytes, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        error = "cannot create " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    // The target name appears only through the rename below, after the bytes are fully written.
    std::filesystem::path temporary = path;
    temporary += ".skinpack-tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.constData(), std::streamsize(bytes.size()));
        // Flushing before the check lets a failed write show in the stream state; the block closes
        // the stream before the rename.
        out.flush();
        if (!out) {
            error = "cannot write " + temporary.string();
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = "cannot replace " + path.string() + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace

QImage RenderSkinImage(const SkinImage& image, const SkinContext& context, const QSize& size) {
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    // A fixed resolution on every run keeps the encoded bytes the same for the same input.
    canvas.setDotsPerMeterX(kDotsPerMeter);
    canvas.setDotsPerMeterY(kDotsPerMeter);
    QPainter painter(&canvas);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    image.draw(painter, QRectF(QPointF(0, 0), QSizeF(size)), context);
    // Ends the painter so that all drawing is finished before the canvas is returned.
    painter.end();
    return canvas;
}

std::optional<QByteArray> EncodeSkinImage(const SkinImage& image, const SkinContext& context,
                                          std::string& error) {
    std::optional<QByteArray> bytes;
    switch (image.format) {
    case SkinFormat::Png:
        // The canvas is premultiplied; converting to plain ARGB32 first hands the encoder straight
        // alpha values.
        bytes = Encode(RenderSkinImage(image, context, image.size).convertToFormat(QImage::Format_ARGB32), "PNG");
        break;
    case SkinFormat::Bmp:
        // The menu bitmaps carry no alpha: flatten onto black (they are drawn opaque anyway).
        bytes = Encode(RenderSkinImage(image, context, image.size).convertToFormat(QImage::Format_RGB32), "BMP");
        break;
    case SkinFormat::Ico:
        bytes = EncodeIcon(image, context);
        break;
    }
    // One message covers every format, including an icon with any size that failed to encode.
    if (!bytes) error = "cannot encode " + image.path + " (is the Qt image plugin for it installed?)";
    return bytes;
}

QByteArray ManifestText(const std::vector<SkinImage>& images) {
    QByteArray text = "# Pexon skin pack, made by the build: file, width x height, role\n";
    for (const SkinImage& image : images) {
        // Each line is path, tab, size, tab, role; a 32 by 16 image gets 32x16 as its middle
        // field.
        text += QByteArray::fromStdString(image.path) + '\t' + QByteArray::number(image.size.width()) + 'x' +
                QByteArray::number(image.size.height()) + '\t' + QByteArray::fromStdString(image.role) + '\n';
    }
    return text;
}

bool WriteSkinPack(const std::filesystem::path& programFolder, const SkinCatalogue& catalogue,
                   SkinPackStats& stats, std::string& error) {
    // Every image is encoded before any file is touched, so one encoding failure returns false
    // with nothing written.
    const std::vector<SkinImage> images = SkinManifest(catalogue);
    const SkinContext context(catalogue);
    std::vector<std::pair<std::filesystem::path, QByteArray>> files;
    for (const SkinImage& image : images) {
        auto bytes = EncodeSkinImage(image, context, error);
        if (!bytes) return false;
        files.emplace_back(programFolder / image.path, std::move(*bytes));
    }
    files.emplace_back(programFolder / "skins" / "manifest.txt", ManifestText(images));

    for (const auto& [path, bytes] : files) {
        // An unchanged file keeps its time stamp, so nothing downstream rebuilds for it.
        if (ReadFileBytes(path) == bytes) {
            // The counts are added to, not reset.
            ++stats.unchanged;
            continue;
        }
        // A failure returns at once; files earlier in the list keep their new contents.
        if (!WriteAtomically(path, bytes, error)) return false;
        ++stats.written;
    }
    return true;
}

}  // namespace pexon::skinpack
