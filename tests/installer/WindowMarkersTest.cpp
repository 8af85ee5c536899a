// Top-level windows announced by marker files: counted only while their process runs.
#include "QuilletTestSupport.h"

#include "installer/system/WindowMarkers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace pexon::quillet::test {
namespace {

class QuilletWindowMarkersTest : public ::testing::Test {
protected:
    fs::path Folder() const { return m_temp.Path() / "windows"; }

    TempFolder m_temp;
    // m_finder is declared after m_temp, so Folder() already has the temporary path when m_finder
    // is built.
    MarkerWindowFinder m_finder{Folder()};
};

TEST_F(QuilletWindowMarkersTest, AWindowCountsWhileItsProcessRuns) {
    // A folder that does not exist gives false rather than an error.
    EXPECT_FALSE(m_finder.FindWindowOfClass(u"TWizardForm"));  // no folder yet
    {
        ScopedWizardWindow wizard(Folder());
        ASSERT_TRUE(wizard.Ok());
        EXPECT_TRUE(fs::is_regular_file(Folder() / ("TWizardForm." + std::to_string(wizard.Pid()))));
        EXPECT_TRUE(m_finder.FindWindowOfClass(u"TWizardForm"));
        // The class name matches regardless of case but must match in full; prefixes, longer names
        // and the empty name do not count.
        EXPECT_TRUE(m_finder.FindWindowOfClass(u"twizardFORM"));
        EXPECT_FALSE(m_finder.FindWindowOfClass(u"TWizard"));
        EXPECT_FALSE(m_finder.FindWindowOfClass(u"TWizardFormX"));
        EXPECT_FALSE(m_finder.FindWindowOfClass(u""));
    }
    EXPECT_FALSE(m_finder.FindWindowOfClass(u"TWizardForm"));
    // The wizard's destructor closed its hold pipe and reaped the child, whose marker destructor
    // had already deleted the file.
    EXPECT_TRUE(fs::is_empty(Folder()));  // the process took its marker away on closing the window
}

TEST_F(QuilletWindowMarkersTest, AMarkerLeftByAKilledProcessDoesNotCount) {
    ScopedWizardWindow wizard(Folder());
    ASSERT_TRUE(wizard.Ok());
    const fs::path marker = Folder() / ("TWizardForm." + std::to_string(wizard.Pid()));
    ASSERT_TRUE(m_finder.FindWindowOfClass(u"TWizardForm"));

    // After SIGKILL the file remains, but a process that is dead and still unreaped does not
    // count, and neither does one that has been reaped.
    wizard.KillWithoutCleanup();
    ASSERT_TRUE(fs::exists(marker));
    EXPECT_FALSE(m_finder.FindWindowOfClass(u"TWizardForm"));  // a zombie has no windows
    wizard.Reap();
    EXPECT_FALSE(m_finder.FindWindowOfClass(u"TWizardForm"));
}

TEST_F(QuilletWindowMarkersTest, OnlyMarkersThatNameALiveProcessCount) {
    // This test's own process is alive, so a well-formed marker for it counts.
    const std::string pid = std::to_string(::getpid());
    // A marker may hold this start time after the pid, so a later process reusing the pid can be
    // told apart.
    const auto start = ProcessStartTime(::getpid());
    ASSERT_TRUE(start.has_value());
    const std::string startText = std::to_string(*start);

    enum class Kind { File, Link, Folder };
    struct Case {
        std::string name;
        std::string content;
        Kind kind;
        bool bCounts;
    };
    // Only a regular file named exactly class.pid, holding "pid" or "pid start" for a live process
    // with that start time, counts. Wrong contents, a .tmp suffix, a non-numeric or zero pid, a
    // symlink and a folder do not.
    const std::vector<Case> cases = {
        {"TWizardForm." + pid, pid + "\n", Kind::File, true},
        {"TWizardForm." + pid, pid + " " + startText + "\n", Kind::File, true},
        {"TWizardForm." + pid, pid + " " + std::to_string(*start + 1) + "\n", Kind::File, false},  // pid reused
        {"TWizardForm." + pid, "1\n", Kind::File, false},  // holds another process than it is named for
        {"TWizardForm." + pid, "", Kind::File, false},
        {"TWizardForm." + pid, "window\n", Kind::File, false},
        {"TWizardForm." + pid, pid + " " + startText + " 7\n", Kind::File, false},
        {"TWizardForm." + pid, std::string(100, '1'), Kind::File, false},
        {"TWizardForm." + pid + ".tmp", pid + "\n", Kind::File, false},  // still being written
        {"TWizardForm.abc", pid + "\n", Kind::File, false},
        {"TWizardForm.0", "0\n", Kind::File, false},
        {"TWizardForm." + pid, pid + "\n", Kind::Link, false},
        {"TWizardForm." + pid, "", Kind::Folder, false},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty folder, so no earlier marker affects the result.
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        const fs::path path = Folder() / c.name;
        if (c.kind == Kind::Folder) {
            fs::create_directory(path);
        } else {
            // The link case puts the contents into a file outside the marker folder, so a symlink
            // is the only difference from the first case.
            const fs::path file = c.kind == Kind::Link ? m_temp.Path() / "target" : path;
            std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
            if (c.kind == Kind::Link) fs::create_symlink(file, path);
        }
        EXPECT_EQ(m_finder.FindWindowOfClass(u"TWizardForm"), c.bCounts) << c.name << " holding '" << c.content << "'";
    }
}

TEST_F(QuilletWindowMarkersTest, ClassNamesThatCannotNameAFileAreRefused) {
    for (const std::u16string_view name : {u"", u".", u"..", u"a/b", u"a\nb"}) {
        std::error_code ec;
        EXPECT_FALSE(WindowMarker::Register(Folder(), name, ec).has_value());
        EXPECT_EQ(ec, std::errc::invalid_argument);
    }
    // A refused registration creates no folder.
    EXPECT_FALSE(fs::exists(Folder()));

    std::error_code ec;
    auto marker = WindowMarker::Register(Folder(), u"TWizardForm", ec);
    ASSERT_TRUE(marker.has_value()) << ec.message();
    // The marker is named for this process's pid, and since the process is alive, the finder
    // counts it while marker exists.
    EXPECT_EQ(marker->Path(), Folder() / ("TWizardForm." + std::to_string(::getpid())));
    EXPECT_TRUE(m_finder.FindWindowOfClass(u"TWizardForm"));
}

}  // namespace
}  // namespace pexon::quillet::test
