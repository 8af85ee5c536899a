// Import and export of single macros and whole folders.
#include "LibraryFixture.h"
#include "tests/support/PackedField.h"

namespace pexon::test {
namespace {

using Exchange = LibraryFixture;

// The imported macro takes its title from the file name, not from the name stored in the record,
// and is given a fresh id. Its buffer id is reset to 0 and its final event's delay is cleared. The
// keep.mck macro makes the fps folder exist so it can be selected as the import target.
TEST_F(Exchange, ImportGivesANewIdAndSavesUnderTheTitle) {
    WriteMck(m_mac / "fps" / "keep.mck", Record(u"keep", 1));
    // Neither the stored name nor the id 0x777 may reach the library copy; the checks below expect
    // the title Burst and the id 0x101.
    MacroRecord outside = Record(u"whatever the record says", 0x777);
    outside.events[1].dwDelay = 99;  // the last pause does not survive the editor
    outside.dwBufferId = 4;
    WriteMck(m_top / "in" / "Burst.mck", outside);
    m_library.Load();
    m_library.Tree().SelectItem(Find(u"fps"));
    ASSERT_TRUE(m_library.ImportMacro(m_top / "in" / "Burst.mck"));
    const MacroRecord saved = ReadMck(m_mac / "fps" / "Burst.mck");
    EXPECT_EQ(MacroName(saved), u"Burst");
    EXPECT_EQ(Copy(saved.dwMacroId), 0x101u);
    EXPECT_EQ(Copy(saved.dwBufferId), 0u);
    // Only the last event's delay is cleared; the first event keeps the 20 it was written with.
    EXPECT_EQ(Copy(saved.events[0].dwDelay), 20u);
    EXPECT_EQ(Copy(saved.events[1].dwDelay), 0u);
    // After a successful import the new macro is selected in the tree and shown in the editor
    // exactly once.
    EXPECT_EQ(m_library.Tree().GetSelectedItem()->data.label, u"Burst");
    EXPECT_EQ(m_editor.shown, (std::vector<std::u16string>{u"Burst"}));

    // The same title again in the same folder is refused; at the root it is a new macro.
    m_library.Tree().SelectItem(Find(u"fps"));
    // After the first import, fps already holds Burst, so importing it into the same selected
    // folder is refused with the "name used" message.
    EXPECT_FALSE(m_library.ImportMacro(m_top / "in" / "Burst.mck"));
    EXPECT_EQ(m_messages.shown, (std::vector<std::u16string>{u"name used"}));
    m_library.Tree().SelectItem(nullptr);
    // With nothing selected the target is the library root, which has no Burst yet, so the import
    // succeeds and takes the next id, 0x102.
    ASSERT_TRUE(m_library.ImportMacro(m_top / "in" / "Burst.mck"));
    EXPECT_EQ(Copy(ReadMck(m_mac / "Burst.mck").dwMacroId), 0x102u);
    // There are three records: keep and the two Burst copies.
    EXPECT_EQ(m_list.Count(), 3u);
    // An empty optional path imports nothing and returns false.
    EXPECT_FALSE(m_library.ImportMacro(std::nullopt));
}

// Each bad file fails with exactly one specific message and creates nothing, not even the library
// folder. A file longer than a record is still accepted, and only kMacroRecordSize bytes of it are
// stored.
TEST_F(Exchange, ImportValidationMessages) {
    // With this MacroHasMsKey value the key 0xF5 used in wheel.mck is rejected as unsupported.
    gVar.MacroHasMsKey = 0x07;
    const MacroBytes good = EncodeMacroFile(Record(u"x", 1));
    std::vector<uint8_t> longer(good.begin(), good.end());
    longer.resize(1000, 0xEE);
    // short.mck holds only the first 100 bytes of a valid encoding, so the full record cannot be
    // read.
    WriteBytes(m_top / "in" / "short.mck", std::vector<uint8_t>(good.begin(), good.begin() + 100));
    MacroRecord badMagic = Record(u"x", 1);
    badMagic.dwMagicNumber = 0xFAFB88A1;
    WriteMck(m_top / "in" / "magic.mck", badMagic);
    WriteMck(m_top / "in" / "wheel.mck", Record(u"x", 1, {{'A', 1, 0}, {0xF5, 0, 0}}));
    WriteBytes(m_top / "in" / "long.mck", longer);
    m_library.Load();
    const struct {
        const char* file;
        const char16_t* message;
    } cases[] = {
        {"missing.mck", u"Open macro file failed. error=0x2"},
        {"short.mck", u"Read macro file failed. error=0x0"},
        {"magic.mck", u"This is not a valid macro file."},
        {"wheel.mck", u"This macro contains unsupported key."},
    };
    for (const auto& c : cases) {
        // The message list is cleared every round, so each case must produce exactly its own
        // single message.
        m_messages.shown.clear();
        EXPECT_FALSE(m_library.ImportMacro(m_top / "in" / c.file)) << c.file;
        EXPECT_EQ(m_messages.shown, (std::vector<std::u16string>{c.message})) << c.file;
    }
    // None of the failed imports added a tree item or made the library folder.
    EXPECT_EQ(m_library.Tree().CountItems(), 0u);
    EXPECT_FALSE(std::filesystem::exists(m_mac));
    m_messages.shown.clear();
    ASSERT_TRUE(m_library.ImportMacro(m_top / "in" / "long.mck"));
    // long.mck is 1000 bytes on the source side, but its library copy is cut to one record's size.
    EXPECT_EQ(ReadBytes(m_mac / "long.mck").size(), kMacroRecordSize);
}

// Sixty events are written, alternating press and release per letter: i=0 gives {'A',1,0}, i=1
// gives {'A',0,0}, i=2 gives {'B',1,0}. The import keeps only the first 32 of them.
TEST_F(Exchange, ImportKeepsToTheEventLimit) {
    MacroRecord many = NewMacroRecord(u"many", 9);
    for (size_t i = 0; i < 60; ++i) many.events[i] = MacroEvent{uint16_t('A' + i / 2 % 26), uint16_t(i % 2 == 0), 0};
    WriteMck(m_top / "in" / "many.mck", many);
    m_library.Load();
    ASSERT_TRUE(m_library.ImportMacro(m_top / "in" / "many.mck"));
    EXPECT_EQ(MacroEventCount(ReadMck(m_mac / "many.mck")), 32u);
}

// Export copies the stored library file byte for byte over a target that already exists; here the
// target holds three bytes.
TEST_F(Exchange, ExportCopiesTheLibraryFileOverTheTarget) {
    WriteMck(m_mac / "m.mck", Record(u"m", 1));
    WriteBytes(m_top / "out" / "m.mck", {9, 9, 9});
    m_library.Load();
    m_library.Tree().SelectItem(Find(u"m"));
    ASSERT_TRUE(m_library.ExportMacro(m_top / "out" / "m.mck"));
    EXPECT_EQ(ReadBytes(m_top / "out" / "m.mck"), ReadBytes(m_mac / "m.mck"));

    // When the target folder does not exist, the export fails. The error is only logged and no
    // message is shown to the user.
    EXPECT_FALSE(m_library.ExportMacro(m_top / "no such folder" / "m.mck"));
    EXPECT_TRUE(LogHas("ExportMacro: copy file err=0x2"));
    EXPECT_TRUE(m_messages.shown.empty());
}

// A folder import copies the whole subtree, including the icon and non-macro files. The copies get
// new ids while the source files keep theirs, and files already in the library are not replaced.
TEST_F(Exchange, ImportFolderCopiesAndGivesNewIds) {
    WriteMck(m_top / "shared" / "fps" / "a.mck", Record(u"a", 1));
    WriteMck(m_top / "shared" / "fps" / "inner" / "b.mck", Record(u"b", 2));
    WriteBytes(m_top / "shared" / "fps" / "fps.png", {0x89});
    WriteBytes(m_top / "shared" / "fps" / "notes.txt", {'h', 'i'});
    m_library.Load();
    // notes.txt is written after Load, so it exists on disk but not in the tree; the import must
    // leave its contents untouched.
    WriteBytes(m_mac / "fps" / "notes.txt", {'o', 'l', 'd'});  // left by an older copy
    // The empty last component gives a path that ends in a separator; the folder is still imported
    // under the name fps.
    ASSERT_TRUE(m_library.ImportFolder(m_top / "shared" / "fps" / ""));
    EXPECT_EQ(TreeLabels(), (std::vector<std::string>{"fps/", "fps/a", "fps/inner/", "fps/inner/b"}));
    EXPECT_EQ(ReadBytes(m_mac / "fps" / "notes.txt"), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(ReadBytes(m_mac / "fps" / "fps.png"), (std::vector<uint8_t>{0x89}));
    // fps.png, named after its folder, becomes that folder's icon.
    EXPECT_EQ(Find(u"fps")->data.icon, m_mac / "fps" / "fps.png");
    // The files hold their new ids at once; the source keeps the old ones.
    EXPECT_EQ(Copy(ReadMck(m_mac / "fps" / "a.mck").dwMacroId), 0x101u);
    EXPECT_EQ(Copy(ReadMck(m_mac / "fps" / "inner" / "b.mck").dwMacroId), 0x102u);
    EXPECT_EQ(Copy(ReadMck(m_top / "shared" / "fps" / "a.mck").dwMacroId), 1u);
    EXPECT_EQ(m_list.Count(), 2u);
    // The record is clean because its new id was already written into the copied file.
    EXPECT_EQ(m_list.FindById(0x101)->dwDirtyFlags, 0u);

    m_library.Tree().SelectItem(nullptr);
    // At the root an fps folder now exists, so a second import of the same folder is refused.
    EXPECT_FALSE(m_library.ImportFolder(m_top / "shared" / "fps"));
    EXPECT_EQ(m_messages.shown, (std::vector<std::u16string>{u"name used"}));
}

// Importing the library folder into itself copies its contents once into a Mac subfolder and
// stops. It does not copy the new Mac folder into itself again.
TEST_F(Exchange, ImportingTheLibraryIntoItselfEnds) {
    WriteMck(m_mac / "a.mck", Record(u"a", 1));
    m_library.Load();
    ASSERT_TRUE(m_library.ImportFolder(m_mac));
    EXPECT_EQ(TreeLabels(), (std::vector<std::string>{"a", "Mac/", "Mac/a"}));
    EXPECT_FALSE(std::filesystem::exists(m_mac / "Mac" / "Mac"));
}

// ExportFolder copies into target/<folder name> and leaves files already there alone: the one-byte
// top.mck stays as it was, and MyCopyFile logs the refused copy.
TEST_F(Exchange, ExportFolderKeepsWhatTheTargetHolds) {
    WriteMck(m_mac / "top.mck", Record(u"top", 1));
    WriteMck(m_mac / "fps" / "a.mck", Record(u"a", 2));
    WriteBytes(m_top / "backup" / "Mac" / "top.mck", {1});
    m_library.Load();
    ASSERT_TRUE(m_library.ExportFolder(m_top / "backup"));  // nothing selected: the whole library
    EXPECT_EQ(ReadBytes(m_top / "backup" / "Mac" / "top.mck"), (std::vector<uint8_t>{1}));
    EXPECT_EQ(ReadBytes(m_top / "backup" / "Mac" / "fps" / "a.mck"), ReadBytes(m_mac / "fps" / "a.mck"));
    EXPECT_TRUE(LogHas("MyCopyFile: "));

    // With a folder selected, only that folder is exported, under its own name.
    m_library.Tree().SelectItem(Find(u"fps"));
    ASSERT_TRUE(m_library.ExportFolder(m_top / "one"));
    EXPECT_TRUE(std::filesystem::exists(m_top / "one" / "fps" / "a.mck"));
    m_library.Tree().SelectItem(Find(u"a", Find(u"fps")));
    EXPECT_FALSE(m_library.ExportFolder(m_top / "two"));  // not with a macro selected
}

}  // namespace
}  // namespace pexon::test
