/*
 * Checks WriteFileAtomically in a folder made fresh for each test, where a false result means the
 * write succeeded and a true one means it failed. A file is written whole and replaced whole, and
 * a failed write leaves the target and its folder as they were. TearDown gives the owner back full
 * rights before removing the folder, so cleanup still works if a test changed the folder's mode.
 */
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace pexon {
namespace {

// An empty end iterator reads to end of file; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps two runs of the test binary at the same time from
        // sharing a folder.
        m_dir = fs::temp_directory_path() / ("pexon-atomic-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        fs::permissions(m_dir, fs::perms::owner_all);
        fs::remove_all(m_dir);
    }
    fs::path m_dir;
};

TEST_F(AtomicFileTest, ReplacesTheWholeFile) {
    const fs::path file = m_dir / "pro.dct";
    const std::vector<uint8_t> first(1000, 0xAB), second{1, 2, 3};
    ASSERT_FALSE(WriteFileAtomically(file, first));
    EXPECT_EQ(ReadAll(file), first);
    ASSERT_FALSE(WriteFileAtomically(file, second));
    EXPECT_EQ(ReadAll(file), second);
    // Only the target is left in the folder, so neither write left its temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

TEST_F(AtomicFileTest, AFailedRenameKeepsWhatWasThereAndLeavesNoTemporary) {
    // A folder where the file should go cannot be replaced by a file: the write must fail
    // without touching the folder or leaving the temporary file behind.
    const fs::path target = m_dir / "Mac";
    fs::create_directories(target);
    std::ofstream(target / "a.mck") << "x";
    // A true result means failure: renaming a file over a non-empty folder cannot succeed.
    EXPECT_TRUE(WriteFileAtomically(target, std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(ReadAll(target / "a.mck"), (std::vector<uint8_t>{'x'}));
    // Only the folder Mac remains in m_dir, so the temporary made for the write was removed after
    // the rename failed.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

TEST_F(AtomicFileTest, AMissingFolderFails) {
    // The parent folder does not exist, so no temporary can be made next to the target and the
    // call reports failure.
    EXPECT_TRUE(WriteFileAtomically(m_dir / "missing" / "curid.dct", std::vector<uint8_t>{1}));
}

}  // namespace
}  // namespace pexon
