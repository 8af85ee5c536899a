// The window's pages and `pexonctl set` refuse the same change of the same profile with the
// same words: both go through the one edit function of the change. Each row is tried through
// the real window (its message window is read) and through the built pexonctl on the same
// data folder, which must stay as it was.
#include "tests/ui/main/MainWindowFixture.h"

#include "platform/Text.h"
#include "tests/support/RunCommand.h"
#include "ui/pages/buttons/ButtonFunctions.h"
#include "ui/pages/buttons/KeyMsDlg.h"

#include <fstream>
#include <functional>

namespace pexon::test {
namespace {

class PagesAndPexonctlTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // pexonctl works on the window's catalogue and data folder.
        ::setenv("PEXON_PROGRAM_DIR", PEXON_TEST_PROGRAM, 1);
        ::setenv("XDG_DATA_HOME", (m_folder.Path() / "home").c_str(), 1);
        gVar.DataFolder = m_folder.Path() / "home" / "Pexon";
    }
    void TearDown() override {
        ::unsetenv("PEXON_PROGRAM_DIR");
        ::unsetenv("XDG_DATA_HOME");
        MainWindowTest::TearDown();
    }

    struct Run {
        int exitCode;
        std::string err;
    };
    Run Pexonctl(const std::string& args) {
        const std::filesystem::path err = m_folder.Path() / "stderr.txt";
        const CommandRun run = RunCommand("'" PEXONCTL_PATH "' " + args + " 2>'" + err.string() + "'");
        std::ifstream in(err);
        return {run.exitCode, std::string(std::istreambuf_iterator<char>(in), {})};
    }
    // The refusal pexonctl printed for a `set`, without its frame.
    static std::string Refusal(const std::string& err) {
        const std::string head = "pexonctl: ";
        const std::string tail = "; nothing changed\n";
        if (err.rfind(head, 0) != 0 || err.size() < head.size() + tail.size() ||
            err.compare(err.size() - tail.size(), tail.size(), tail) != 0) {
            return "unexpected: " + err;
        }
        return err.substr(head.size(), err.size() - head.size() - tail.size());
    }
    // What the window's message window said while `act` ran.
    static std::string Shown(const std::function<void()>& act) {
        std::u16string shown;
        WithUserSteps<int>(
            [&] {
                act();
                return 0;
            },
            [&](CMsgDlg& msg) {
                shown = msg.GetMessage();
                Click(msg.GetButton(kMsgFirstButtonId));
            });
        return Utf16ToUtf8(shown);
    }
    std::vector<std::uint8_t> ProfileFile() {
        std::ifstream in(gVar.DataFolder / "pro.dct", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(PagesAndPexonctlTest, ThePagesAndPexonctlRefuseAlikeInTheSameWords) {
    // The second profile (the one with macros) has one DPI level on and every key of the
    // keyboard's macro room taken; a 33rd macro waits in the library.
    const auto list = RunCommand("'" PEXONCTL_PATH "' profiles list");
    ASSERT_EQ(list.exitCode, 0);
    const nlohmann::json profiles = nlohmann::json::parse(list.out);
    const std::string second = std::to_string(profiles[1]["profileId"].get<std::uint32_t>());
    ASSERT_EQ(Pexonctl("profiles select " + second).exitCode, 0);
    for (int level = 2; level <= 6; ++level) {
        ASSERT_EQ(Pexonctl("set dpi-level " + std::to_string(level) + " off").exitCode, 0) << level;
    }
    std::filesystem::create_directories(MacroFolder());
    for (int n = 1; n <= 33; ++n) {
        const std::u16string name = u"M" + Utf8ToUtf16(std::to_string(n));
        MacroRecord macro = NewMacroRecord(name, 0x5000u + std::uint32_t(n));
        EventLinesToRecord({{EventKind::Press, 'Q'}, {EventKind::Release, 'Q'}}, macro, 100);
        ASSERT_FALSE(WriteMacroFile(MacroFolder() / (Utf16ToUtf8(name) + ".mck"), macro));
        if (n <= 32) {
            ASSERT_EQ(Pexonctl("set key '#" + std::to_string(40 + n) + "' macro:M" + std::to_string(n)).exitCode, 0) << n;
        }
    }

    CPexonDlg& dlg = Open();
    ASSERT_EQ(dlg.Profiles().Current()->profileId, profiles[1]["profileId"].get<std::uint32_t>());
    const std::vector<std::uint8_t> before = ProfileFile();
    ASSERT_FALSE(before.empty());

    struct Row {
        const char* name;
        std::string command;
        std::function<void()> onPage;
    };
    const Row rows[] = {
        {"the last DPI level on", "set dpi-level 1 off",
         [&] {
             dlg.SelectFamily(DeviceFamily::Mouse);
             Click(&dlg.MousePages()->Dpi()->LevelBox(0));
         }},
        {"a key mode without a left click", "set button 1 1 \"Right click\"",
         [&] {
             dlg.SelectFamily(DeviceFamily::Mouse);
             dlg.MousePages()->ButtonPage()->OnFunctionChosen(0, MakeFunid(kKindMouseButton, kMouseRightClick));
         }},
        {"the 33rd keyboard macro", "set key '#80' macro:M33",
         [&] {
             CKBColorDlg* pKb = ToKeyAssignment(dlg);
             ASSERT_NE(pKb, nullptr);
             ASSERT_TRUE(PickForKey(*pKb, 79, [](CKeyFunPickDlg& picker) {
                 Click(picker.CategoryButton(2));
                 CTreeCtrlEx& tree = *picker.MacroTree();
                 const std::vector<TreeItemId> items = tree.GetChildren(kNoTreeItem);
                 for (std::size_t n = 0; n < items.size(); ++n) {
                     if (tree.GetItem(items[n])->label != u"M33") continue;
                     // The last of 33 rows: scrolled into the tree's view first, as a user would.
                     tree.ScrollToRow(n);
                     QTest::mouseClick(&tree, Qt::LeftButton, {}, tree.GetItemRect(items[n]).center());
                     EXPECT_EQ(tree.GetSelectedItem(), items[n]);
                 }
                 Click(picker.GetDlgItem(IDOK));
             }));
         }},
        {"a slot the mouse's identity takes", "set button 3 9 \"Right click\"",
         [&] {
             dlg.SelectFamily(DeviceFamily::Mouse);
             CKeyMsDlg& buttons = *dlg.MousePages()->ButtonPage();
             buttons.SelectKeyMode(2);
             EXPECT_FALSE(buttons.Label(8)->IsWindowEnabled()) << "the page shows it unavailable";
             buttons.OnFunctionChosen(8, MakeFunid(kKindMouseButton, kMouseRightClick));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Run run = Pexonctl(row.command);
        EXPECT_EQ(run.exitCode, 1);
        const std::string fromShell = Refusal(run.err);
        const std::string fromPage = Shown(row.onPage);
        EXPECT_FALSE(fromPage.empty());
        EXPECT_EQ(fromPage, fromShell);
        EXPECT_EQ(ProfileFile(), before) << "nothing stored";
    }
    EXPECT_EQ(dlg.Profiles().Current()->ms.dpi[0].disabled, 0);
    EXPECT_EQ(dlg.Profiles().Current()->ms.keys[0][0].funid, MakeFunid(kKindMouseButton, kMouseLeftClick));
    EXPECT_NE(KindOf(dlg.Profiles().Current()->kb.keys[79].funid), kKindMacro);
}

}  // namespace
}  // namespace pexon::test
