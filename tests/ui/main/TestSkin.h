// A program folder for one test: the skin images the message window and the notice load,
// drawn here at the sizes of the real skin pack, and the reference language texts. The
// catalogue options the windows read are set to the reference values and put back after.
#pragma once

#include "catalogue/GlobalVars.h"

#include <QImage>
#include <QTemporaryDir>

#include <filesystem>
#include <string>

namespace pexon::test {

struct SkinParts {
    bool bMsgBackground = true;  // msg_nr.png
    bool bMsgIcon = true;        // msgico.png
    bool bNoticeImage = true;    // notify.png
};

// Colours of the drawn skin, so tests can tell its parts apart in a picture.
inline constexpr QRgb kSkinMsgBackground = 0xFF202630;
inline constexpr QRgb kSkinIcon = 0xFF3080F0;
inline constexpr QRgb kSkinButton = 0xFF505A6A;
inline constexpr QRgb kSkinButtonOver = 0xFF6A7890;
inline constexpr QRgb kSkinNotice = 0xFF181818;

class CTestSkin {
public:
    explicit CTestSkin(SkinParts parts = {});
    ~CTestSkin();
    CTestSkin(const CTestSkin&) = delete;
    CTestSkin& operator=(const CTestSkin&) = delete;

    std::filesystem::path Folder() const;

private:
    void Save(const QImage& image, const char* szName) const;

    QTemporaryDir m_dir;
    std::filesystem::path m_oldFolder;
    CatalogueVars m_oldOptions;
};

}  // namespace pexon::test
