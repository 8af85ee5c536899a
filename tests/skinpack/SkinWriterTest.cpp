/*
 * Checks the encoding and writing of the skin pack against the fixture catalogue. Each test reads
 * the catalogue in SetUp, builds a SkinContext from it and passes manifest entries to
 * EncodeSkinImage, which returns the file's bytes or fails with an error text. WriteSkinPack
 * writes every entry plus manifest.txt into a program folder and counts written and unchanged
 * files in SkinPackStats. The tests cover the icon and bitmap layouts, byte-for-byte
 * repeatability, rewriting only a damaged file, refusing a blocked folder, and the manifest text.
 */
#include "SkinWriter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include "SkinTestSupport.h"

namespace pexon::skinpack {
namespace {

using test::Fixture;
using test::ReadText;
using test::TempFolder;
using test::WriteText;

class SkinWriterTest : public testing::Test {
protected:
    // Drawing needs a QGuiApplication; it is made once for the whole suite, offscreen, before any
    // test encodes an image.
    static void SetUpTestSuite() { test::EnsureGuiApplication(); }
    void SetUp() override {
        std::string error;
        auto c = ReadSkinCatalogue(Fixture("Cfg.ini"), Fixture("Led.ini"), error);
        ASSERT_TRUE(c) << error;
        m_catalogue = *c;
    }
    // Rebuilds m_images on each call and returns a reference into it, so the reference is valid
    // only until the next Entry call. An unknown path fails the test and falls back to the first
    // entry.
    const SkinImage& Entry(const std::string& path) {
        m_images = SkinManifest(m_catalogue);
        for (const SkinImage& image : m_images)
            if (image.path == path) return image;
        ADD_FAILURE() << path << " is not in the manifest";
        return m_images.front();
    }

    SkinCatalogue m_catalogue;
    std::vector<SkinImage> m_images;
};

// Reads a little-endian 32-bit value from the four bytes at `at`; for example bytes 0x46,0,0,0
// give 70.
uint32_t Le32(const QByteArray& b, int at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

TEST_F(SkinWriterTest, IconFileHoldsFourPngImages) {
    std::string error;
    const SkinContext context(m_catalogue);
    const auto ico = EncodeSkinImage(Entry("appico.ico"), context, error);
    ASSERT_TRUE(ico) << error;
    // Header: reserved 0, type 1 (icon), 4 images.
    ASSERT_GE(ico->size(), 6 + 4 * 16);
    EXPECT_EQ(ico->left(6), QByteArray("\x00\x00\x01\x00\x04\x00", 6));
    const int sizes[] = {16, 32, 48, 256};
    // Image data starts after the 6-byte header and four 16-byte directory entries, at offset 70,
    // and each image must follow the previous one with no gap.
    uint32_t expectedOffset = 6 + 4 * 16;
    for (int i = 0; i < 4; ++i) {
        const int entry = 6 + 16 * i;
        EXPECT_EQ(uint8_t((*ico)[entry]), sizes[i] == 256 ? 0 : sizes[i]);  // 0 means 256
        EXPECT_EQ(uint8_t((*ico)[entry + 1]), sizes[i] == 256 ? 0 : sizes[i]);
        EXPECT_EQ(uint8_t((*ico)[entry + 6]), 32);  // bits per pixel
        const uint32_t length = Le32(*ico, entry + 8);
        const uint32_t offset = Le32(*ico, entry + 12);
        EXPECT_EQ(offset, expectedOffset);
        expectedOffset += length;
        ASSERT_LE(qsizetype(offset + length), ico->size());
        const QByteArray png = ico->mid(offset, length);
        EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
        const QImage image = QImage::fromData(png, "PNG");
        EXPECT_EQ(image.size(), QSize(sizes[i], sizes[i]));
    }
    // The last image ends exactly at the end of the file, so nothing trails the image data.
    EXPECT_EQ(qsizetype(expectedOffset), ico->size());
}

TEST_F(SkinWriterTest, MenuBitmapIsA24BitBmp) {
    std::string error;
    const auto bmp = EncodeSkinImage(Entry("skins/menu_ov.bmp"), SkinContext(m_catalogue), error);
    ASSERT_TRUE(bmp) << error;
    ASSERT_GE(bmp->size(), 54);
    EXPECT_TRUE(bmp->startsWith("BM"));
    EXPECT_EQ(Le32(*bmp, 18), 200u);                        // width
    EXPECT_EQ(Le32(*bmp, 22), 25u);                         // height (bottom-up)
    EXPECT_EQ(uint8_t((*bmp)[28]) | uint8_t((*bmp)[29]) << 8, 24);  // bits per pixel
}

TEST_F(SkinWriterTest, SameCatalogueGivesTheSameBytes) {
    const SkinContext context(m_catalogue);
    std::string error;
    for (const SkinImage& image : SkinManifest(m_catalogue)) {
        const auto first = EncodeSkinImage(image, context, error);
        const auto second = EncodeSkinImage(image, context, error);
        ASSERT_TRUE(first && second) << error;
        EXPECT_EQ(*first, *second) << image.path;
    }
}

TEST_F(SkinWriterTest, WritesThePackOnceAndRestoresADamagedFile) {
    TempFolder program("write");
    SkinPackStats stats;
    std::string error;
    ASSERT_TRUE(WriteSkinPack(program.Path(), m_catalogue, stats, error)) << error;
    const size_t files = SkinManifest(m_catalogue).size() + 1;  // and manifest.txt
    EXPECT_EQ(stats.written, int(files));

    const auto pad = program / "skins/pad_nr.png";
    const std::string good = ReadText(pad);
    WriteText(pad, "damaged");
    SkinPackStats again;
    ASSERT_TRUE(WriteSkinPack(program.Path(), m_catalogue, again, error)) << error;
    // Only the damaged file is rewritten; the others already hold the same bytes and are counted
    // as unchanged.
    EXPECT_EQ(again.written, 1);
    EXPECT_EQ(again.unchanged, int(files) - 1);
    EXPECT_EQ(ReadText(pad), good);

    size_t found = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(program.Path())) {
        if (!entry.is_regular_file()) continue;
        ++found;
        // No temporary file named with skinpack-tmp may be left behind after writing.
        EXPECT_EQ(entry.path().filename().string().find("skinpack-tmp"), std::string::npos) << entry.path();
    }
    EXPECT_EQ(found, files);
}

TEST_F(SkinWriterTest, UnwritableFolderFailsWithAReasonAndNoHalfFiles) {
    TempFolder program("blocked");
    // A plain file named skins blocks creating the skin folder; the error must name it and the
    // file must be left as it was.
    WriteText(program / "skins", "a file where the skin folder should be");
    SkinPackStats stats;
    std::string error;
    EXPECT_FALSE(WriteSkinPack(program.Path(), m_catalogue, stats, error));
    EXPECT_NE(error.find("skins"), std::string::npos) << error;
    EXPECT_EQ(ReadText(program / "skins"), "a file where the skin folder should be");
}

TEST_F(SkinWriterTest, ManifestTextListsEachFileWithItsSize) {
    const std::vector<SkinImage> images = SkinManifest(m_catalogue);
    const QString text = QString::fromUtf8(ManifestText(images));
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), qsizetype(images.size()) + 1);  // a heading line first
    EXPECT_TRUE(lines[0].startsWith('#'));
    EXPECT_TRUE(text.contains("skins/keyimg.png\t100x40\t"));
    EXPECT_TRUE(text.contains("skins/mouse/dpi-bar.png\t30x242\t"));
}

}  // namespace
}  // namespace pexon::skinpack
