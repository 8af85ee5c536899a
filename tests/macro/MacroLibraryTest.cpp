// New macro, new folder, rename, delete and saving, on a real library folder.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include "LibraryFixture.h"

namespace pexon::test {
namespace {

using Library = LibraryFixture;

// Writes past `bytes` fail with EFBIG while it lives, as on a full disk.
class FileSizeLimit {
public:
    // Saves the current RLIMIT_FSIZE and SIGXFSZ handler, then ignores SIGXFSZ so that an
    // oversized write returns an error instead of ending the process. Only after that is the soft
    // limit lowered to bytes; the hard limit keeps its saved value.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldSignal = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts back the saved limit and signal handler so later tests write normally.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        ::signal(SIGXFSZ, m_oldSignal);
    }
    // Copying is deleted so the saved limit and handler are restored once only.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    sighandler_t m_oldSignal = SIG_DFL;
};

// NewMacro writes the file at once, with the magic number, the id shown in the tree, the name and
// clean dirty flags. It selects the new item, clears the editor once and shows the macro.
TEST_F(Library, NewMacroIsSavedAtOnce) {
    m_library.Load();
    // The extension in the given name is dropped: the label is Jump and the file is Jump.mck.
    ASSERT_TRUE(m_library.NewMacro(std::u16string(u"Jump.mck")));
    const CTreeItem* item = m_library.Tree().GetSelectedItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->data.label, u"Jump");
    const MacroRecord onDisk = ReadMck(m_mac / "Jump.mck");
    EXPECT_EQ(onDisk.dwMagicNumber, kMacroMagic);
    EXPECT_EQ(onDisk.dwMacroId, item->data.value);
    EXPECT_EQ(onDisk.dwDirtyFlags, 0u);
    EXPECT_EQ(MacroName(onDisk), u"Jump");
    EXPECT_EQ(m_list.FindById(item->data.value)->dwDirtyFlags, 0u);
    EXPECT_EQ(m_editor.clears, 1);
    EXPECT_EQ(m_editor.shown, (std::vector<std::u16string>{u"Jump"}));
}

// Four refusals. A '-' in the name gives "bad macro name". TAKEN clashes with taken regardless of
// case. skipped clashes with a file on disk that Load left out for its zero magic number. nullopt
// returns false with no message.
TEST_F(Library, NewMacroRefusals) {
    WriteMck(m_mac / "taken.mck", Record(u"taken", 1));
    MacroRecord skipped = Record(u"skipped", 2);
    skipped.dwMagicNumber = 0;
    WriteMck(m_mac / "skipped.mck", skipped);  // not loaded, but not to be replaced either
    m_library.Load();
    EXPECT_FALSE(m_library.NewMacro(std::u16string(u"a-b")));
    EXPECT_FALSE(m_library.NewMacro(std::u16string(u"TAKEN")));
    EXPECT_FALSE(m_library.NewMacro(std::u16string(u"skipped")));
    EXPECT_FALSE(m_library.NewMacro(std::nullopt));  // cancelled
    EXPECT_EQ(m_messages.shown, (std::vector<std::u16string>{u"bad macro name", u"name used", u"name used"}));
    // skipped.mck still holds id 2, so it was never rewritten.
    EXPECT_EQ(ReadMck(m_mac / "skipped.mck").dwMacroId, 2u);

    // With a macro selected nothing happens.
    m_library.Tree().SelectItem(Find(u"taken"));
    // While a macro is selected, NewMacro returns false and writes no file.
    EXPECT_FALSE(m_library.NewMacro(std::u16string(u"other")));
    EXPECT_FALSE(std::filesystem::exists(m_mac / "other.mck"));
}

// The list is filled to kMaxMacros directly, without Load, so the refusal comes from the record
// count alone.
TEST_F(Library, NewMacroStopsAt2000) {
    for (uint32_t i = 0; i < kMaxMacros; ++i) m_list.Add(Record(u"m", i + 1));
    EXPECT_FALSE(m_library.NewMacro(std::u16string(u"one more")));
    EXPECT_EQ(m_messages.shown, (std::vector<std::u16string>{u"The number of macro is up to the maximum"}));
    EXPECT_FALSE(std::filesystem::exists(m_mac / "one more.mck"));
}

// NewFolder only adds a tree item. The folder is made on disk when a macro is first saved into it,
// and the folder is left expanded.
TEST_F(Library, NewMacroInAFolderMakesTheFolder) {
    m_library.Load();
    ASSERT_TRUE(m_library.NewFolder(std::u16string(u"fps")));
    EXPECT_FALSE(std::filesystem::exists(m_mac / "fps"));  // only the first macro makes it
    // The new macro goes into fps, the folder NewFolder just made.
    ASSERT_TRUE(m_library.NewMacro(std::u16string(u"reload")));
    EXPECT_TRUE(std::filesystem::exists(m_mac / "fps" / "reload.mck"));
    EXPECT_TRUE(Find(u"fps")->data.bExpanded);
    EXPECT_EQ(TreeLabels(), (std::vector<std::string>{"fps/", "fps/reload"}));
}

// A '-' in the name is refused with a message, while an empty name is refused silently, so only
// one message appears. Folders nest six levels deep, and the whole check creates nothing on disk.
TEST_F(Library, NewFolderRules) {
    m_library.Load();
    EXPECT_FALSE(m_library.NewFolder(std::u16string(u"a-b")));
    EXPECT_FALSE(m_library.NewFolder(std::u16string(u"")));
    EXPECT_EQ(m_messages.shown, (std::vector<std::u16string>{u"bad folder name"}));
    // Six levels are allowed, a seventh is refused silently.
    for (const char16_t* name : {u"1", u"2", u"3", u"4", u"5", u"6"}) {
        // Each new folder is created inside the previous one, building the path 1/2/3/4/5/6.
        ASSERT_TRUE(m_library.NewFolder(std::u16string(name))) << char(name[0]);
    }
    EXPECT_FALSE(m_library.NewFolder(std::u16string(u"7")));
    EXPECT_EQ(m_messages.shown.size(), 1u);
    EXPECT_EQ(TreeLabels().back(), "1/2/3/4/5/6/");
    EXPECT_FALSE(std::filesystem::exists(m_mac));
    // Not inside a macro.
    m_library.Tree().SelectItem(nullptr);
    // The new macro m stays selected, so NewFolder is refused next.
    ASSERT_TRUE(m_library.NewMacro(std::u16string(u"m")));
    EXPECT_FALSE(m_library.NewFolder(std::u16string(u"inside")));
}

// Rename moves the file and writes the new name into the record; the id stays 1.
TEST_F(Library, RenameMacroToNewName) {
    WriteMck(m_mac / "old.mck", Record(u"old", 1));
    m_library.Load();
    m_library.Tree().SelectItem(Find(u"old"));
    // The part after the dot is dropped like an extension, giving the name new.
    ASSERT_TRUE(m_library.Rename(std::u16string(u"new.name")));
    EXPECT_EQ(TreeLabels(), (std::vector<std::string>{"new"}));
    EXPECT_FALSE(std::filesystem::exists(m_mac / "old.mck"));
    EXPECT_EQ(MacroName(ReadMck(m_mac / "new.mck")), u"new");
    EXPECT_EQ(ReadMck(m_mac / "new.mck").dwMacroId, 1u);
    // Its own name, in another case, counts as taken.
    EXPECT_FALSE(m_library.Rename(std::u16string(u"NEW")));
    EXPECT_EQ(m_messages.shown, (std::vector<std::u16string>{u"name used"}));
}

// The move fails on a file that exists on disk but was never loaded. The name, the file, the
// record and the tree all stay as they were, and the move's error code appears in the message.
TEST_F(Library, RenameOntoAFileOnDiskFailsAndKeepsBoth) {
    WriteMck(m_mac / "old.mck", Record(u"old", 1));
    WriteBytes(m_mac / "busy.mck", {1, 2, 3});  // not a macro, not in the tree
    m_library.Load();
    m_library.Tree().SelectItem(Find(u"old"));
    EXPECT_FALSE(m_library.Rename(std::u16string(u"busy")));
    EXPECT_EQ(m_messages.shown, (std::vector<std::u16string>{u"Rename failed. err=0x11"}));
    EXPECT_EQ(ReadBytes(m_mac / "busy.mck"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(MacroName(ReadMck(m_mac / "old.mck")), u"old");
    EXPECT_EQ(MacroName(*m_list.FindById(1)), u"old");
    EXPECT_EQ(TreeLabels(), (std::vector<std::string>{"old"}));
}

// A folder that exists only in the tree is renamed in the tree alone. With nothing on disk, the
// next Load finds nothing.
TEST_F(Library, RenameEmptyFolderLeavesNothingOnDisk) {
    m_library.Load();
    ASSERT_TRUE(m_library.NewFolder(std::u16string(u"empty")));
    ASSERT_TRUE(m_library.Rename(std::u16string(u"still empty")));
    EXPECT_EQ(TreeLabels(), (std::vector<std::string>{"still empty/"}));
    EXPECT_FALSE(std::filesystem::exists(m_mac));
    m_library.Load();  // the next start
    EXPECT_TRUE(TreeLabels().empty());
}

TEST_F(Library, RenameFolderMovesItsFilesAndIcons) {
    WriteMck(m_mac / "fps" / "reload.mck", Record(u"reload", 1));
    WriteBytes(m_mac / "fps" / "fps.png", {0x89, 'P', 'N', 'G'});
    WriteMck(m_mac / "fps" / "sub" / "x.mck", Record(u"x", 2));
    WriteBytes(m_mac / "fps" / "sub" / "sub.png", {0x89});
    m_library.Load();
    m_library.Tree().SelectItem(Find(u"fps"));
    ASSERT_TRUE(m_library.Rename(std::u16string(u"shooters")));
    EXPECT_FALSE(std::filesystem::exists(m_mac / "fps"));
    EXPECT_EQ(ReadBytes(m_mac / "shooters" / "shooters.png"), (std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));
    EXPECT_TRUE(std::filesystem::exists(m_mac / "shooters" / "sub" / "sub.png"));
    EXPECT_EQ(ReadMck(m_mac / "shooters" / "reload.mck").dwMacroId, 1u);
    EXPECT_EQ(TreeLabels(), (std::vector<std::string>{"shooters/", "shooters/reload", "shooters/sub/", "shooters/sub/x"}));
    CTreeItem* folder = Find(u"shooters");
    EXPECT_EQ(folder->data.icon, m_mac / "shooters" / "shooters.png");
    EXPECT_EQ(Find(u"sub", folder)->data.icon, m_mac / "shooters" / "sub" / "sub.png");
    EXPECT_EQ(m_list.Count(), 2u);  // the records stay as they are
}

// Delete asks once, then removes the folder recursively, including a read-only file. The symlink
// is removed without following it, the records are dropped and the editor is cleared once.
TEST_F(Library, DeleteFolderRemovesEverythingInside) {
    WriteMck(m_mac / "keep.mck", Record(u"keep", 1));
    WriteMck(m_mac / "fps" / "reload.mck", Record(u"reload", 2));
    WriteBytes(m_mac / "fps" / "fps.png", {0x89});
    WriteMck(m_mac / "fps" / "sub" / "x.mck", Record(u"x", 3));
    WriteBytes(m_mac / "fps" / "sub" / "sub.png", {0x89});
    ::chmod((m_mac / "fps" / "sub" / "x.mck").c_str(), 0444);
    WriteBytes(m_top / "outside" / "precious", {7});
    std::filesystem::create_directory_symlink(m_top / "outside", m_mac / "fps" / "link");
    m_library.Load();
    m_library.Tree().SelectItem(Find(u"fps"));
    // The predicate reports that no macro is assigned.
    ASSERT_TRUE(m_library.Delete([](uint32_t) { return false; }));
    EXPECT_EQ(m_messages.asked, (std::vector<std::u16string>{u"really delete?"}));
    EXPECT_FALSE(std::filesystem::exists(m_mac / "fps"));
    EXPECT_EQ(ReadBytes(m_top / "outside" / "precious"), (std::vector<uint8_t>{7}));
    EXPECT_EQ(TreeLabels(), (std::vector<std::string>{"keep"}));
    EXPECT_EQ(m_list.Count(), 1u);
    EXPECT_EQ(m_editor.clears, 1);
}

// Delete is refused when the predicate marks any macro in the folder as assigned, when the user
// declines the confirmation, and it succeeds once the user confirms.
TEST_F(Library, DeleteIsRefusedWhileAssignedOrNotConfirmed) {
    WriteMck(m_mac / "fps" / "reload.mck", Record(u"reload", 2));
    WriteMck(m_mac / "fps" / "aim.mck", Record(u"aim", 3));
    m_library.Load();
    m_library.Tree().SelectItem(Find(u"fps"));
    std::vector<uint32_t> asked;
    EXPECT_FALSE(m_library.Delete([&asked](uint32_t id) {
        asked.push_back(id);
        return id == 2;  // e.g. mouse button 3 in key mode 2
    }));
    EXPECT_EQ(m_messages.shown, (std::vector<std::u16string>{u"macro assigned"}));
    EXPECT_TRUE(std::filesystem::exists(m_mac / "fps" / "reload.mck"));
    EXPECT_EQ(m_list.Count(), 2u);

    // With confirm set to false the confirmation is answered no.
    m_messages.confirm = false;
    m_library.Tree().SelectItem(Find(u"aim", Find(u"fps")));
    EXPECT_FALSE(m_library.Delete([](uint32_t) { return false; }));
    EXPECT_TRUE(std::filesystem::exists(m_mac / "fps" / "aim.mck"));

    m_messages.confirm = true;
    ASSERT_TRUE(m_library.Delete([](uint32_t) { return false; }));
    EXPECT_FALSE(std::filesystem::exists(m_mac / "fps" / "aim.mck"));
    EXPECT_EQ(m_list.FindById(3), nullptr);
}

// A save that fails partway leaves the previous file byte for byte as it was, keeps the dirty flag
// set and adds no extra file to the folder. The next FlushAll then writes the change and clears
// the flag.
TEST_F(Library, AFailedSaveLeavesThePreviousFileWhole) {
    WriteMck(m_mac / "m.mck", Record(u"m", 1));
    const std::vector<uint8_t> before = ReadBytes(m_mac / "m.mck");
    m_library.Load();
    MacroRecord* record = m_list.FindById(1);
    ASSERT_NE(record, nullptr);
    record->events[0].wKey = 'Z';
    record->dwDirtyFlags |= kMacroEventsDirty;
    {
        // The disk fills up part way through the write.
        FileSizeLimit limit(100);
        // A 100-byte limit is below one record's size, so the write fails part way.
        EXPECT_FALSE(m_library.FlushAll());
    }
    EXPECT_TRUE(LogHas("Flush_Dirty_Macro: WriteFile err=0x1b, "));
    EXPECT_EQ(ReadBytes(m_mac / "m.mck"), before);
    EXPECT_EQ(record->dwDirtyFlags, kMacroEventsDirty);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_mac), std::filesystem::directory_iterator()), 1);
    EXPECT_TRUE(m_library.FlushAll());  // the later save
    EXPECT_EQ(ReadMck(m_mac / "m.mck").events[0].wKey, 'Z');
    EXPECT_EQ(record->dwDirtyFlags, 0u);
    // The record is clean, so the call writes nothing and returns true.
    EXPECT_TRUE(m_library.Flush_Dirty_Macro(Find(u"m")));  // nothing to do
    // A null item is logged and returns false.
    EXPECT_FALSE(m_library.Flush_Dirty_Macro(nullptr));
    EXPECT_TRUE(LogHas("Flush_Dirty_Macro: pItem=0x0() error"));
}

TEST_F(Library, NewNamesMustStayFindableAtTheNextStart) {
    // The walk does not go into paths of 257 characters or more.
    const size_t room = 256 - m_mac.string().size() - 1 - 4;
    const std::u16string longest(room, u'l');
    EXPECT_FALSE(m_library.NewMacro(longest + u"l"));
    EXPECT_EQ(m_messages.shown, (std::vector<std::u16string>{u"bad macro name"}));
    ASSERT_TRUE(m_library.NewMacro(longest));
    m_library.Load();
    // The longest allowed name is found again by the walk.
    EXPECT_EQ(m_library.Tree().CountItems(), 1u);
}

// Add_Macro stores the record at the root and saves it. Only root macros count as name clashes.
// The id is kept, while the buffer id and dirty flags are reset.
TEST_F(Library, AddMacroPutsTheRecordAtTheRootOnce) {
    WriteMck(m_mac / "fps" / "Combo.mck", Record(u"Combo", 1));
    m_library.Load();
    MacroRecord carried = Record(u"Combo", 0x500);
    carried.dwBufferId = 2;
    ASSERT_TRUE(m_library.Add_Macro(carried));  // a folder's macro of that name does not count
    EXPECT_EQ(m_library.RootMacroIdByName(u"COMBO"), 0x500u);
    EXPECT_EQ(ReadMck(m_mac / "Combo.mck").dwMacroId, 0x500u);
    EXPECT_EQ(m_list.FindById(0x500)->dwBufferId, 0u);
    EXPECT_EQ(m_list.FindById(0x500)->dwDirtyFlags, 0u);

    MacroRecord again = Record(u"combo", 0x501);
    // combo matches the root macro Combo regardless of case, so it is refused and its record never
    // enters the list.
    EXPECT_FALSE(m_library.Add_Macro(again));
    EXPECT_EQ(m_list.FindById(0x501), nullptr);

    MacroRecord bad = Record(u"bad", 0x502);
    bad.dwMagicNumber = 0x1234;
    EXPECT_FALSE(m_library.Add_Macro(bad));
    EXPECT_TRUE(LogHas("Add_Macro: FAILED, dwMagicNumber=0x1234"));

    // Id 0x500 is already in use, so the call fails despite the fresh name.
    EXPECT_FALSE(m_library.Add_Macro(Record(u"same id", 0x500)));
    EXPECT_EQ(m_library.RootMacroIdByName(u"same id"), std::nullopt);

    // The macro is found again after reloading, so it was written to disk.
    m_library.Load();  // still there after the next start
    EXPECT_EQ(m_library.RootMacroIdByName(u"Combo"), 0x500u);
}

}  // namespace
}  // namespace pexon::test
