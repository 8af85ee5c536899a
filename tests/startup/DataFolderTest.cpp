#include "app/startup/DataFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "catalogue/GlobalVars.h"

namespace fs = std::filesystem;

namespace pexon {
namespace {

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("pexon-datafolder-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        const char* old = std::getenv("XDG_DATA_HOME");
        m_oldDataHome = old ? old : "";
        // A fresh account: the application-data folder itself does not exist yet.
        ::setenv("XDG_DATA_HOME", (m_dir / "share").c_str(), 1);
    }
    void TearDown() override {
        if (m_oldDataHome.empty()) ::unsetenv("XDG_DATA_HOME"); else ::setenv("XDG_DATA_HOME", m_oldDataHome.c_str(), 1);
        fs::permissions(m_dir, fs::perms::owner_all);
        fs::remove_all(m_dir);
        gVar = GlobalVars{};
    }
    fs::path m_dir;
    std::string m_oldDataHome;
};

TEST_F(DataFolderTest, IsMadeBelowTheApplicationDataFolder) {
    gVar.appdir = u"Pexon";
    EXPECT_TRUE(MakeDataFolder());
    EXPECT_EQ(gVar.DataFolder, m_dir / "share" / "Pexon" / "");
    EXPECT_TRUE(fs::is_directory(gVar.DataFolder));
    EXPECT_TRUE(MakeDataFolder());  // an existing folder is fine
}

TEST_F(DataFolderTest, AnEmptyAppdirGivesTheApplicationDataFolderItself) {
    gVar.appdir.clear();
    EXPECT_TRUE(MakeDataFolder());
    EXPECT_EQ(gVar.DataFolder, m_dir / "share" / "");
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeIsReportedAndStartUpGoesOn) {
    // A file where the folder should be cannot be replaced by a folder, whoever runs the test.
    gVar.appdir = u"Pexon";
    fs::create_directories(m_dir / "share");
    std::FILE* f = std::fopen((m_dir / "share" / "Pexon").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_FALSE(MakeDataFolder());
    EXPECT_EQ(gVar.DataFolder, m_dir / "share" / "Pexon" / "");
}

}  // namespace
}  // namespace pexon
