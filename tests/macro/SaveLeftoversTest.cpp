// Files a save left behind when the program was killed mid-write never become macros, and
// go at the next start; the user's own files that only look alike stay.
#include <fcntl.h>
#include <unistd.h>

#include "LibraryFixture.h"
#include "platform/AtomicFile.h"

namespace pexon::test {
namespace {

namespace fs = std::filesystem;

class SaveLeftoversTest : public LibraryFixture {};

TEST_F(SaveLeftoversTest, CutSavesAreNeitherLoadedNorKept) {
    WriteMck(m_mac / "Run.mck", Record(u"Run", 0x11));
    // Whole records under a save's temporary names, at the root and in a folder: the
    // replaced macro's id must not come back as a second macro.
    WriteMck(m_mac / "Run.mck.Ab12Cd", Record(u"Run", 0x11));
    WriteMck(m_mac / ".~pxZz9Yy8", Record(u"Run", 0x11));
    WriteMck(m_mac / "Aim" / "Hold.mck", Record(u"Hold", 0x12));
    WriteMck(m_mac / "Aim" / "Hold.mck.q1W2e3", Record(u"Hold", 0x12));
    // Look-alikes that a save never makes are files of the user's.
    WriteMck(m_mac / "Run.mck.Ab12", Record(u"Short", 0x13));
    WriteMck(m_mac / "Run.bak.Ab12Cd", Record(u"Other", 0x14));

    m_library.Load();
    EXPECT_EQ(TreeLabels(), (std::vector<std::string>{"Aim/", "Aim/Hold", "Run.bak", "Run", "Run.mck"}));
    EXPECT_EQ(m_list.Count(), 4u);
    EXPECT_EQ(DiskEntries(), (std::vector<std::string>{"data", "data/Mac", "data/Mac/Aim", "data/Mac/Aim/Hold.mck",
                                                       "data/Mac/Run.bak.Ab12Cd", "data/Mac/Run.mck",
                                                       "data/Mac/Run.mck.Ab12"}));
}

TEST_F(SaveLeftoversTest, ASaveRunningInAnotherProcessKeepsItsTemporaryFile) {
    WriteMck(m_mac / "Run.mck", Record(u"Run", 0x11));
    std::string running;
    const int fd = CreateAtomicTemporary(m_mac, running);
    ASSERT_GE(fd, 0);
    m_library.Load();
    EXPECT_TRUE(fs::exists(running));
    EXPECT_EQ(TreeLabels(), std::vector<std::string>{"Run"});
    ::close(fd);
}

TEST_F(SaveLeftoversTest, SavingAMacroLeavesNothingBesideIt) {
    m_library.Load();
    ASSERT_TRUE(m_library.NewMacro(std::u16string(u"Fire")));
    EXPECT_EQ(DiskEntries(), (std::vector<std::string>{"data", "data/Mac", "data/Mac/Fire.mck"}));
}

}  // namespace
}  // namespace pexon::test
