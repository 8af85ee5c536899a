// Names from outside (typed, an imported file's title, a record's szName, a folder picked for
// import, a file found on disk) never lead a file operation out of the macro folder.
#include "LibraryFixture.h"
#include "macro/MacroNames.h"
#include "platform/Text.h"

namespace pexon::test {
namespace {

// A name from outside, with the expected result of Add_Macro for a record whose szName holds it.
struct Hostile {
    std::u16string name;
    bool bAddMacroTakesIt;  // what is left of it in szName is a harmless name
};

// Built once and shared by every test. Only the last two entries are accepted: the embedded zero
// cuts the name to "a", and the 300 'x' units are cut to 39.
const std::vector<Hostile>& HostileNames() {
    static const std::vector<Hostile> names = {
        {u"..", false},
        {u".", false},
        {u"../evil", false},
        {u"..\\evil", false},
        {u"/etc/evil", false},
        {u"a/../../evil", false},
        {u"../../../../../../../../tmp/evil", false},
        {u"evil\n", false},
        {u"\x01", false},
        {u"\x7F", false},
        {u"\xD800", false},
        {u"", false},
        {std::u16string(u"a\0/../evil", 10), true},  // szName ends at the zero: "a"
        {std::u16string(300, u'x'), true},           // szName keeps 39 of them
    };
    return names;
}

class HostileNamesTest : public LibraryFixture {
protected:
    // Both checks must pass. The rfind(..., 0) == 0 calls are prefix tests, so any disk entry must
    // be "data", data/Mac, something below it, or an import source under "in". Every tree item
    // except the root must carry a label that IsSafeLibraryName accepts.
    void ExpectNothingOutsideTheLibrary(const std::string& what) {
        for (const std::string& entry : DiskEntries()) {
            EXPECT_TRUE(entry == "data" || entry == "data/Mac" || entry.rfind("data/Mac/", 0) == 0 ||
                        entry.rfind("in", 0) == 0)
                << what << ": " << entry;
        }
        CMacroTree::ForEach(m_library.Tree().Root(), [&what](const CTreeItem& item) {
            if (item.Parent()) {
                EXPECT_TRUE(IsSafeLibraryName(item.data.label)) << what;
            }
        });
    }
};

// Each name is tried against all four typed entry points: a new macro and a new folder with
// nothing selected, then a rename with macro m selected and again with folder f selected.
TEST_F(HostileNamesTest, TypedNamesAreRefused) {
    WriteMck(m_mac / "m.mck", Record(u"m", 1));
    WriteMck(m_mac / "f" / "n.mck", Record(u"n", 2));
    m_library.Load();
    for (const Hostile& h : HostileNames()) {
        const std::string what(h.name.begin(), h.name.end());
        m_library.Tree().SelectItem(nullptr);
        EXPECT_FALSE(m_library.NewMacro(h.name)) << what;
        EXPECT_FALSE(m_library.NewFolder(h.name)) << what;
        m_library.Tree().SelectItem(Find(u"m"));
        EXPECT_FALSE(m_library.Rename(h.name)) << what;
        m_library.Tree().SelectItem(Find(u"f"));
        EXPECT_FALSE(m_library.Rename(h.name)) << what;
        ExpectNothingOutsideTheLibrary(what);
    }
    // After every attempt, the tree and the files on disk are still the two macros written above.
    EXPECT_EQ(TreeLabels(), (std::vector<std::string>{"f/", "f/n", "m"}));
    EXPECT_TRUE(std::filesystem::exists(m_mac / "m.mck"));
}

TEST_F(HostileNamesTest, RecordNamesFromProfilesStayInside) {
    m_library.Load();
    uint32_t id = 0x1000;
    for (const Hostile& h : HostileNames()) {
        const std::string what(h.name.begin(), h.name.end());
        // The ids count up from 0x1001, so no two carried records share one.
        MacroRecord carried = Record(u"", ++id);
        // Written unit by unit, so even names SetMacroName would tidy reach the field as is.
        for (size_t i = 0; i < kMacroNameUnits; ++i) carried.szName[i] = i < h.name.size() ? h.name[i] : u'\0';
        EXPECT_EQ(m_library.Add_Macro(carried), h.bAddMacroTakesIt) << what;
        ExpectNothingOutsideTheLibrary(what);
    }
    // The two accepted names end up as files: a.mck, and a name of 39 'x' units.
    EXPECT_TRUE(std::filesystem::exists(m_mac / "a.mck"));
    EXPECT_TRUE(std::filesystem::exists(m_mac / (std::string(39, 'x') + ".mck")));
}

TEST_F(HostileNamesTest, ANameFieldWithoutItsZeroIsReadWithinTheField) {
    m_library.Load();
    MacroRecord carried = Record(u"", 0x2000);
    for (char16_t& c : carried.szName) c = u'n';
    carried.dwBufferId = 0x002F002F;  // "//" right behind the field
    ASSERT_TRUE(m_library.Add_Macro(carried));
    // The label stops after 39 units, the same cap as the 300-'x' name, so the "//" units behind
    // the field never reach it.
    EXPECT_EQ(m_library.Tree().Root()->Children().GetHead()->Data()->data.label, std::u16string(39, u'n'));
    EXPECT_TRUE(std::filesystem::exists(m_mac / (std::string(39, 'n') + ".mck")));
    ExpectNothingOutsideTheLibrary("no zero");
}

TEST_F(HostileNamesTest, ImportedTitlesAndFoldersStayInside) {
    m_library.Load();
    for (const Hostile& h : HostileNames()) {
        std::string file = Utf16ToUtf8(h.name);
        // Skips names that cannot form one file name inside "in": those containing '/' or a zero
        // byte, and the 300-'x' entry, which is over 200 bytes.
        if (file.find('/') != std::string::npos || file.find('\0') != std::string::npos || file.size() > 200) continue;
        const std::filesystem::path path = m_top / "in" / (file + ".mck");
        WriteMck(path, Record(u"x", 7));
        m_library.Tree().SelectItem(nullptr);
        m_library.ImportMacro(path);
        ExpectNothingOutsideTheLibrary(file);
    }
    // Import sources: the root, the working folder, its parent, the temporary top folder reached
    // through "in/..", and an empty path.
    for (const std::filesystem::path& source :
         {std::filesystem::path("/"), std::filesystem::path("."), std::filesystem::path(".."),
          m_top / "in" / "..", std::filesystem::path("")}) {
        m_library.Tree().SelectItem(nullptr);
        m_library.ImportFolder(source);
        ExpectNothingOutsideTheLibrary(source.string());
    }
    // Importing the root or the parent folder must also report failure, not just leave the library
    // untouched.
    EXPECT_FALSE(m_library.ImportFolder(std::filesystem::path("/")));
    EXPECT_FALSE(m_library.ImportFolder(std::filesystem::path("..")));
}

TEST_F(HostileNamesTest, FilesOnDiskWithUnusableNamesAreSkipped) {
    // A newline in the file name, and a lone 0xFF byte, which is not valid UTF-8, keep these two
    // files out of both the tree and the list.
    WriteMck(m_mac / "line\nbreak.mck", Record(u"a", 1));
    WriteMck(m_mac / "bad\xff.mck", Record(u"b", 2));
    WriteMck(m_mac / "fine.mck", Record(u"c", 3));
    m_library.Load();
    EXPECT_EQ(TreeLabels(), (std::vector<std::string>{"fine"}));
    EXPECT_EQ(m_list.Count(), 1u);
}

}  // namespace
}  // namespace pexon::test
