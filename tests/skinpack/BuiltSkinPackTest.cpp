// Checks the skin pack the build laid into the program folder.
#include <gtest/gtest.h>

#include <QImageReader>

#include <map>

#include "SkinManifest.h"
#include "SkinTestSupport.h"
#include "SkinWriter.h"

namespace pexon::skinpack {
namespace {

using test::ReadText;
using test::ReferenceData;

// The program folder the build wrote, which the build passes in as PEXON_PROGRAM_OUT.
const std::filesystem::path kProgram = PEXON_PROGRAM_OUT;

// The manifest the reference catalogue gives. A catalogue that fails to read reports its error and
// yields no images, which the tests then fail on.
std::vector<SkinImage> BuiltManifest() {
    std::string error;
    const auto c = ReadSkinCatalogue(ReferenceData("Cfg.ini"), ReferenceData("Led.ini"), error);
    EXPECT_TRUE(c) << error;
    return c ? SkinManifest(*c) : std::vector<SkinImage>{};
}

// A little-endian 16-bit value read at offset at: the bytes 0x01, 0x00 give 1.
uint16_t Le16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

TEST(BuiltSkinPackTest, EveryManifestImageIsThereWithItsSize) {
    const std::vector<SkinImage> images = BuiltManifest();
    ASSERT_FALSE(images.empty());
    const std::map<SkinFormat, QByteArray> decoder = {{SkinFormat::Png, "png"}, {SkinFormat::Bmp, "bmp"}};
    for (const SkinImage& image : images) {
        const std::filesystem::path path = kProgram / image.path;
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
        if (image.format == SkinFormat::Ico) {
            const std::string ico = ReadText(path);
            // An ICO file starts with a 6-byte header and has one 16-byte entry per image. Bytes
            // 2-3 hold the type, 1 for icons, and bytes 4-5 hold the image count.
            ASSERT_GE(ico.size(), 6u + 16u * IconSizes().size()) << path;
            EXPECT_EQ(Le16(ico, 2), 1) << path;
            EXPECT_EQ(Le16(ico, 4), IconSizes().size()) << path;
            // In the ICO format, a width byte of 0 stands for 256.
            EXPECT_EQ(uint8_t(ico[6 + 16 * (IconSizes().size() - 1)]), 0) << "the last icon is 256 pixels";
            continue;
        }
        // The masks have the .skn extension; the program decodes them by content.
        QImageReader reader(QString::fromStdString(path.string()));
        // QImageReader tells the format from the content, so a .skn mask must still read as png or
        // bmp.
        EXPECT_EQ(reader.format(), decoder.at(image.format)) << path;
        EXPECT_EQ(reader.size(), image.size) << path;
        EXPECT_FALSE(reader.read().isNull()) << path << ": " << reader.errorString().toStdString();
    }
}

// The manifest.txt in the program folder must equal the text made from the manifest now.
TEST(BuiltSkinPackTest, ManifestFileListsWhatWasGenerated) {
    const std::vector<SkinImage> images = BuiltManifest();
    EXPECT_EQ(ReadText(kProgram / "skins" / "manifest.txt"), ManifestText(images).toStdString());
}

}  // namespace
}  // namespace pexon::skinpack
