// The file utilities: folders made on demand, copies and moves that never replace anything.
#include <unistd.h>

#include "LibraryFixture.h"

namespace pexon::test {
namespace {

using Files = LibraryFixture;

// MyCreateFile makes any missing parent folders and truncates an existing file. Each failure is
// logged with the path and the error code.
TEST_F(Files, CreateMakesMissingFoldersAndTruncates) {
    const std::filesystem::path file = m_top / "a" / "b" / "c.bin";
    {
        FileHandle h = MyCreateFile(file);
        ASSERT_TRUE(h.IsValid());
        ASSERT_EQ(::write(h.Get(), "hello", 5), 5);
    }
    EXPECT_EQ(ReadBytes(file).size(), 5u);
    // Opening the same file again empties it: the five bytes are gone.
    EXPECT_TRUE(MyCreateFile(file).IsValid());
    EXPECT_TRUE(ReadBytes(file).empty());

    WriteBytes(m_top / "plain", {1});
    // A file where a folder should be.
    EXPECT_FALSE(MyCreateFile(m_top / "plain" / "y.bin").IsValid());
    EXPECT_TRUE(LogHas("MyCreateFile: " + (m_top / "plain" / "y.bin").string() + ", error=0x14"));
    // MakeSureFolderExist stops at the first path component that exists as a file and logs that
    // component.
    EXPECT_FALSE(MakeSureFolderExist(m_top / "plain" / "x" / "y.bin"));
    EXPECT_TRUE(LogHas("MakeSureFolderExist: create dir " + (m_top / "plain").string() + ", err=0x11"));
    EXPECT_FALSE(MyCreateFile(m_top / "a").IsValid());  // a folder
    EXPECT_TRUE(LogHas("MyCreateFile: " + (m_top / "a").string() + ", error=0x15"));
}

// MyCopyFile creates the missing target folders and copies a read-only source. It refuses a target
// that already exists and leaves that target unchanged.
TEST_F(Files, CopyNeverReplacesAndGivesAWritableWholeFile) {
    WriteBytes(m_top / "src" / "ro.mck", {1, 2, 3});
    ::chmod((m_top / "src" / "ro.mck").c_str(), 0444);
    ASSERT_TRUE(MyCopyFile(m_top / "src" / "ro.mck", m_top / "new" / "folder" / "ro.mck"));
    EXPECT_EQ(ReadBytes(m_top / "new" / "folder" / "ro.mck"), (std::vector<uint8_t>{1, 2, 3}));
    struct stat st {};
    ASSERT_EQ(::stat((m_top / "new" / "folder" / "ro.mck").c_str(), &st), 0);
    // Although the source is 0444, the copy must be writable by its owner.
    EXPECT_TRUE(st.st_mode & S_IWUSR);

    WriteBytes(m_top / "kept.mck", {9});
    // The existing one-byte kept.mck is not overwritten; the call fails and the refusal is logged.
    EXPECT_FALSE(MyCopyFile(m_top / "src" / "ro.mck", m_top / "kept.mck"));
    EXPECT_EQ(ReadBytes(m_top / "kept.mck"), (std::vector<uint8_t>{9}));
    EXPECT_TRUE(LogHas("MyCopyFile: " + (m_top / "kept.mck").string() + ", error=0x11"));
    // Nothing half-made is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_top / "new" / "folder"),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(Files, MoveNeverReplaces) {
    WriteBytes(m_top / "a", {1});
    WriteBytes(m_top / "b", {2});
    // MyMoveFile returns an error code: std::errc::file_exists when the target exists, and an
    // empty code (false) once the move succeeds.
    EXPECT_EQ(MyMoveFile(m_top / "a", m_top / "b"), std::errc::file_exists);
    EXPECT_EQ(ReadBytes(m_top / "b"), (std::vector<uint8_t>{2}));
    EXPECT_FALSE(MyMoveFile(m_top / "a", m_top / "c"));
    EXPECT_EQ(ReadBytes(m_top / "c"), (std::vector<uint8_t>{1}));
    // A successful move leaves nothing behind at the old path.
    EXPECT_FALSE(std::filesystem::exists(m_top / "a"));
}

}  // namespace
}  // namespace pexon::test
