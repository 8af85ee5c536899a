// Loading the library from disk at start-up and into a tree.
#include <unistd.h>

#include "LibraryFixture.h"
#include "platform/Text.h"

namespace pexon::test {
namespace {

using Load = LibraryFixture;

// Load walks the library recursively, sorting each level by name without regard to case, so Alpha
// comes before beta. Macros and folders are mixed in that order, and fps/deep/ comes before
// fps/reload.
TEST_F(Load, MacrosAndFoldersInNameOrder) {
    WriteMck(m_mac / "beta.mck", Record(u"beta", 2));
    WriteMck(m_mac / "Alpha.mck", Record(u"Alpha", 1));
    WriteMck(m_mac / "fps" / "reload.mck", Record(u"reload", 3));
    WriteMck(m_mac / "fps" / "deep" / "x.mck", Record(u"x", 4));
    WriteBytes(m_mac / "fps" / "fps.png", std::vector<uint8_t>(900, 0x89));  // the folder's icon, not a macro
    m_library.Load();
    EXPECT_EQ(TreeLabels(), (std::vector<std::string>{"Alpha", "beta", "fps/", "fps/deep/", "fps/deep/x", "fps/reload"}));
    EXPECT_EQ(m_list.Count(), 4u);
    EXPECT_EQ(Find(u"fps")->data.icon, m_mac / "fps" / "fps.png");
    EXPECT_EQ(Find(u"beta")->data.value, 2u);
    std::vector<uint32_t> order;
    for (const MacroRecord& r : m_list) order.push_back(r.dwMacroId);
    // Records enter the list in walk order, so deep/x (4) comes before reload (3).
    EXPECT_EQ(order, (std::vector<uint32_t>{1, 2, 4, 3}));
}

// With MacroDir at 0 only macros at the top level are loaded.
TEST_F(Load, WithoutMacroDirSubFoldersAreIgnored) {
    gVar.MacroDir = 0;
    WriteMck(m_mac / "top.mck", Record(u"top", 1));
    WriteMck(m_mac / "fps" / "reload.mck", Record(u"reload", 3));
    m_library.Load();
    EXPECT_EQ(TreeLabels(), (std::vector<std::string>{"top"}));
    EXPECT_EQ(m_list.Count(), 1u);
    EXPECT_EQ(m_list.FindById(3), nullptr);
}

// Only click and long load. Skipped are the 833-byte short file, the empty file, the wrong magic
// number, the 0xF5 key, the all-0xFF bytes, the read-only file and the pipe.
TEST_F(Load, FilesThatAreNoValidMacroAreSkipped) {
    gVar.MacroHasMsKey = 0x07;
    const MacroBytes good = EncodeMacroFile(Record(u"long", 1));
    std::vector<uint8_t> longer(good.begin(), good.end());
    longer.resize(2000, 0x55);  // only the first 834 bytes count
    WriteBytes(m_mac / "long.mck", longer);
    WriteBytes(m_mac / "short.mck", std::vector<uint8_t>(good.begin(), good.begin() + 833));
    WriteBytes(m_mac / "empty.mck", {});
    MacroRecord badMagic = Record(u"magic", 2);
    badMagic.dwMagicNumber = 0x12345678;
    WriteMck(m_mac / "magic.mck", badMagic);
    WriteMck(m_mac / "wheel.mck", Record(u"wheel", 3, {{0xF5, 0, 0}}));
    // Key 0xF0 is accepted under this setting, while 0xF5 is not.
    WriteMck(m_mac / "click.mck", Record(u"click", 4, {{0xF0, 1, 50}, {0xF0, 0, 0}}));
    // These 834 bytes have the right length but do not form a valid record.
    WriteBytes(m_mac / "garbage.mck", std::vector<uint8_t>(834, 0xFF));
    WriteMck(m_mac / "readonly.mck", Record(u"readonly", 5));
    ::chmod((m_mac / "readonly.mck").c_str(), 0444);
    ::mkfifo((m_mac / "pipe.mck").c_str(), 0644);  // must not block the walk
    m_library.Load();
    EXPECT_EQ(TreeLabels(), (std::vector<std::string>{"click", "long"}));
    EXPECT_EQ(m_list.Count(), 2u);
}

// Folders named with a leading '.' or '$' are skipped, and so are symlinks to folders or to files.
TEST_F(Load, HiddenFoldersAndLinksAreNotFollowed) {
    WriteMck(m_mac / ".git" / "a.mck", Record(u"a", 1));
    WriteMck(m_mac / "$tmp" / "b.mck", Record(u"b", 2));
    WriteMck(m_top / "outside" / "c.mck", Record(u"c", 3));
    std::filesystem::create_directories(m_mac);
    std::filesystem::create_directory_symlink(m_top / "outside", m_mac / "linked");
    std::filesystem::create_symlink(m_top / "outside" / "c.mck", m_mac / "c.mck");
    WriteMck(m_mac / "real.mck", Record(u"real", 4));
    m_library.Load();
    EXPECT_EQ(TreeLabels(), (std::vector<std::string>{"real"}));
    EXPECT_EQ(m_list.Count(), 1u);
}

// The buffer id and dirty flags stored in the file are cleared on load.
TEST_F(Load, StaleRunTimeFieldsAreNotTakenOver) {
    MacroRecord r = Record(u"m", 1);
    r.dwBufferId = 3;  // saved in the middle of an apply
    WriteMck(m_mac / "m.mck", r);
    m_library.Load();
    ASSERT_NE(m_list.FindById(1), nullptr);
    EXPECT_EQ(m_list.FindById(1)->dwBufferId, 0u);
    EXPECT_EQ(m_list.FindById(1)->dwDirtyFlags, 0u);
}

// LoadMacroLibrary with false fills another tree without adding records. ReloadTree rebuilds the
// main tree from disk and shows b, but does not add b's record.
TEST_F(Load, ChooserTreesDoNotTouchTheList) {
    WriteMck(m_mac / "a.mck", Record(u"a", 1));
    m_library.Load();
    CMacroTree chooser;
    m_library.LoadMacroLibrary(&chooser, false);
    EXPECT_EQ(chooser.CountItems(), 1u);
    EXPECT_EQ(m_list.Count(), 1u);
    WriteMck(m_mac / "b.mck", Record(u"b", 2));
    m_library.ReloadTree();
    EXPECT_EQ(TreeLabels(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(m_list.Count(), 1u);
}

// A copied file (in a folder whose name comes after the original's, so it is read later)
// keeps the original's id: it gets one of its own, saved into it, and the two are edited apart.
TEST_F(Load, ACopiedFileGetsAnIdOfItsOwn) {
    // orig sorts before the saved folder, so it is read first and keeps id 7. The copy gets a new
    // id, which is saved into its file, and one message names the copy's path.
    WriteMck(m_mac / "orig.mck", Record(u"orig", 7, {{'A', 1, 20}, {'A', 0, 0}}));
    WriteMck(m_mac / "saved" / "copy.mck", Record(u"copy", 7, {{'B', 1, 20}, {'B', 0, 0}}));
    m_library.Load();
    ASSERT_EQ(m_list.Count(), 2u);
    const uint32_t copyId = Find(u"copy", Find(u"saved"))->data.value;
    EXPECT_EQ(Find(u"orig")->data.value, 7u);
    EXPECT_NE(copyId, 7u);
    ASSERT_NE(m_list.FindById(copyId), nullptr);
    EXPECT_EQ(MacroName(*m_list.FindById(copyId)), u"copy");
    EXPECT_EQ(MacroName(*m_list.FindById(7)), u"orig");
    EXPECT_EQ(ReadMck(m_mac / "saved" / "copy.mck").dwMacroId, copyId);
    EXPECT_EQ(ReadMck(m_mac / "saved" / "copy.mck").events[0].wKey, 'B');
    EXPECT_EQ(ReadMck(m_mac / "orig.mck").dwMacroId, 7u);
    ASSERT_EQ(m_messages.shown.size(), 1u);
    EXPECT_NE(m_messages.shown[0].find(u"saved/copy.mck"), std::u16string::npos) << Utf16ToUtf8(m_messages.shown[0]);
    EXPECT_EQ(DiskEntries(), (std::vector<std::string>{"data", "data/Mac", "data/Mac/orig.mck", "data/Mac/saved",
                                                       "data/Mac/saved/copy.mck"}))
        << "no file is left over from the save";

    // Each edit reaches its own file only.
    struct Edit {
        CTreeItem* item;
        uint16_t key;
    };
    // Each item is flushed on its own, and the checks below show the change landed in that item's
    // file only.
    for (const Edit& e : {Edit{Find(u"copy", Find(u"saved")), 'C'}, Edit{Find(u"orig"), 'D'}}) {
        MacroRecord* record = m_list.FindById(e.item->data.value);
        ASSERT_NE(record, nullptr);
        record->events[0].wKey = record->events[1].wKey = e.key;
        record->dwDirtyFlags |= kMacroEventsDirty;
        ASSERT_TRUE(m_library.Flush_Dirty_Macro(e.item));
    }
    EXPECT_EQ(ReadMck(m_mac / "saved" / "copy.mck").events[0].wKey, 'C');
    EXPECT_EQ(ReadMck(m_mac / "orig.mck").events[0].wKey, 'D');

    // The next start finds nothing to settle.
    m_library.Load();
    EXPECT_EQ(m_messages.shown.size(), 1u);
    EXPECT_EQ(Find(u"copy", Find(u"saved"))->data.value, copyId);
    EXPECT_EQ(Find(u"orig")->data.value, 7u);
}

// A copy made while the program runs has no record yet: the editor's tree leaves it out
// rather than show it on the original's record.
TEST_F(Load, ACopyMadeSinceTheStartIsNotShownOnTheOriginalsRecord) {
    // same.mck carries id 7, which already belongs to orig's record, so the rebuilt tree leaves it
    // out, its file keeps id 7 and no message is shown.
    WriteMck(m_mac / "orig.mck", Record(u"orig", 7));
    m_library.Load();
    WriteMck(m_mac / "same.mck", Record(u"same", 7));
    m_library.ReloadTree();
    EXPECT_EQ(TreeLabels(), (std::vector<std::string>{"orig"}));
    EXPECT_EQ(ReadMck(m_mac / "same.mck").dwMacroId, 7u) << "a tree alone changes no file";
    EXPECT_TRUE(m_messages.shown.empty());
}

// With an empty DataFolder nothing loads, NewMacro fails and no entry is made under data.
TEST_F(Load, NoDataFolderMeansNoLibrary) {
    gVar.DataFolder.clear();
    m_library.Load();
    EXPECT_EQ(m_library.Tree().CountItems(), 0u);
    EXPECT_FALSE(m_library.NewMacro(std::u16string(u"x")));
    EXPECT_EQ(DiskEntries(), (std::vector<std::string>{"data"}));
}

}  // namespace
}  // namespace pexon::test
