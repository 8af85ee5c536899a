// pro.dct and curid.dct on real files in a folder of the test's own.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <memory>

#include "LogCapture.h"
#include "tests/support/TempFolder.h"
#include "app/TextTable.h"
#include "profiles/ProfileStore.h"

namespace pexon {
namespace {

using test::LogCapture;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// A record with content in every block, so a copy that drops or shifts bytes shows.
std::unique_ptr<Profile> MakeRecord(uint32_t id, std::u16string_view name) {
    // Values land in late entries of several arrays and vary with the id. A copy that drops,
    // shifts or swaps records therefore gives a different image.
    auto p = std::make_unique<Profile>();
    p->dwMagicNumber = kProfileMagic;
    p->profileId = id;
    SetProfileName(*p, name);
    SetLinkedProgram(*p, u"game.exe");
    p->kb.keys[131].funid = MakeFunid(kKindKey, 0xA0);
    p->kb.keys[131].key1 = uint8_t(id);
    p->kb.groupColours[14][149] = 0x00ABCDEF ^ id;
    p->ms.dpi[9].x = int32_t(400 + id);
    p->pad.ledModes[10].extra = 0xFFFF0000 | id;
    return p;
}

std::vector<uint8_t> ImageOf(const Profile& p) {
    std::vector<uint8_t> bytes(sizeof p);
    std::memcpy(bytes.data(), static_cast<const void*>(&p), sizeof p);
    return bytes;
}

// Cuts slot i out of a whole file; slot 1, for example, is bytes 29888 up to 59775.
std::vector<uint8_t> Slot(const std::vector<uint8_t>& file, size_t i) {
    return {file.begin() + static_cast<std::ptrdiff_t>(i * kProfileSize),
            file.begin() + static_cast<std::ptrdiff_t>((i + 1) * kProfileSize)};
}

// Checks that every byte from `from` to the end is zero. It is used to show unused slots are
// written as zeros.
bool AllZero(const std::vector<uint8_t>& bytes, size_t from = 0) {
    return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), [](uint8_t b) { return b == 0; });
}

std::vector<uint32_t> Ids(const CProfileStore& store) {
    std::vector<uint32_t> ids;
    for (const auto& p : store.Profiles()) ids.push_back(p->profileId);
    return ids;
}

// The file always holds 30 slots: 896640 = 30 × 29888. The records fill the first slots in list
// order and every later byte is zero.
TEST(ProfileStore, SavedRecordsLoadBackByteForByteInTheirSlots) {
    TempFolder dir("prostore");
    CProfileStore store(dir.Path());
    const auto a = MakeRecord(0x101, u"First");
    const auto b = MakeRecord(0x202, u"Second");
    store.AppendCopy(*a);
    store.AppendCopy(*b);
    ASSERT_TRUE(store.SaveProfiles());

    const std::vector<uint8_t> file = ReadBytes(store.ProfileFilePath());
    ASSERT_EQ(file.size(), 896640u);
    EXPECT_EQ(Slot(file, 0), ImageOf(*a));
    EXPECT_EQ(Slot(file, 1), ImageOf(*b));
    EXPECT_TRUE(AllZero(file, 2 * kProfileSize));

    CProfileStore again(dir.Path());
    ASSERT_EQ(again.LoadProfiles(), 2u);
    EXPECT_EQ(ImageOf(*again.ProfileAt(0)), ImageOf(*a));
    EXPECT_EQ(ImageOf(*again.ProfileAt(1)), ImageOf(*b));
}

// Saving writes only the first 30 records. The list in memory keeps all 31, so the 31st is
// silently absent after a reload.
TEST(ProfileStore, ThirtyOneRecordsStoreOnlyTheFirstThirty) {
    TempFolder dir("prostore");
    CProfileStore store(dir.Path());
    for (uint32_t id = 1; id <= 31; ++id) store.AppendCopy(*MakeRecord(id, u"p"));
    ASSERT_TRUE(store.SaveProfiles());
    EXPECT_EQ(store.Count(), 31u);  // memory keeps them all
    EXPECT_EQ(ReadBytes(store.ProfileFilePath()).size(), 896640u);

    CProfileStore again(dir.Path());
    ASSERT_EQ(again.LoadProfiles(), 30u);
    EXPECT_EQ(again.ProfileAt(29)->profileId, 30u);
}

// The record with id 0 is skipped and the next one moves up into its slot. Slot 1 therefore holds
// id 9, and slots from 2 on are zero.
TEST(ProfileStore, RecordsWithIdZeroAreFreeSlotsAndAreNotStored) {
    TempFolder dir("prostore");
    CProfileStore store(dir.Path());
    store.AppendCopy(*MakeRecord(7, u"a"));
    store.AppendCopy(*MakeRecord(0, u"free"));
    store.AppendCopy(*MakeRecord(9, u"b"));
    ASSERT_TRUE(store.SaveProfiles());
    const std::vector<uint8_t> file = ReadBytes(store.ProfileFilePath());
    EXPECT_EQ(Slot(file, 1), ImageOf(*MakeRecord(9, u"b")));
    EXPECT_TRUE(AllZero(file, 2 * kProfileSize));
}

// The id lies at bytes 8 to 11 of a slot. A file cut at kProfileSize + 8 ends before slot 2's id,
// giving 1 record. At + 12 the id is complete, giving 2. Slots past the 30th are never read,
// whatever the file length.
TEST(ProfileStore, FilesOfAnyLengthLoadOnlyWhatFitsTheThirtySlots) {
    // A used slot is one whose id is not zero; the rest of the slot is taken as it stands.
    const auto a = MakeRecord(0xA, u"a");
    const auto b = MakeRecord(0xB, u"b");
    struct Case {
        const char* what;
        size_t length;
        size_t expected;
    };
    const Case cases[] = {
        {"empty file", 0, 0},
        {"cut before the id of slot 2", kProfileSize + 8, 1},
        {"cut right after the id of slot 2", kProfileSize + 12, 2},
        {"exactly 30 slots", kProfileFileSize, 2},
        {"a 31st slot after the 30", kProfileFileSize + kProfileSize, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir("prostore");
        // The buffer always has room for 31 slots so the copy past the 30th fits, and is then cut
        // to the case's length.
        std::vector<uint8_t> bytes(std::max(c.length, kProfileFileSize + kProfileSize), 0);
        std::memcpy(bytes.data(), static_cast<const void*>(a.get()), kProfileSize);
        std::memcpy(bytes.data() + kProfileSize, static_cast<const void*>(b.get()), kProfileSize);
        // A record past the 30 slots must never be read.
        std::memcpy(bytes.data() + kProfileFileSize, static_cast<const void*>(b.get()), kProfileSize);
        bytes.resize(c.length);
        WriteBytes(dir / "pro.dct", bytes);

        CProfileStore store(dir.Path());
        ASSERT_EQ(store.LoadProfiles(), c.expected);
        // Only the "cut right after the id" case gets here: a second record loaded from a file
        // shorter than two slots.
        if (c.expected == 2 && c.length < 2 * kProfileSize) {
            // The cut slot: its id came in, everything after the cut reads as zero.
            EXPECT_EQ(store.ProfileAt(1)->profileId, 0xBu);
            EXPECT_EQ(store.ProfileAt(1)->dwMagicNumber, kProfileMagic);
            EXPECT_EQ(store.ProfileAt(1)->name[0], u'\0');
        }
    }
}

// A failed load empties the list, dropping the record appended before it, and logs the error code
// (2).
TEST(ProfileStore, AMissingFileIsLoggedAndGivesNoRecords) {
    TempFolder dir("prostore");
    LogCapture log;
    CProfileStore store(dir.Path());
    store.AppendCopy(*MakeRecord(1, u"old"));
    EXPECT_EQ(store.LoadProfiles(), 0u);
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_TRUE(log.Contains("Open pro file err=2"));
}

// curid.dct holds the current id as four little-endian bytes, so 0x0A0B0C is written as 0C 0B 0A
// 00. A missing or shorter file reads as 0. A longer file uses only its first four bytes.
TEST(ProfileStore, CurrentIdFileHoldsFourLittleEndianBytes) {
    TempFolder dir("prostore");
    CProfileStore store(dir.Path());
    EXPECT_EQ(store.ReadCurrentId(), 0u);  // missing
    EXPECT_FALSE(store.WriteCurrentId());  // nothing current: nothing written
    EXPECT_FALSE(std::filesystem::exists(store.CurrentIdFilePath()));

    store.SetCurrent(store.AppendCopy(*MakeRecord(0x0A0B0C, u"x")));
    ASSERT_TRUE(store.WriteCurrentId());
    EXPECT_EQ(ReadBytes(store.CurrentIdFilePath()), (std::vector<uint8_t>{0x0C, 0x0B, 0x0A, 0x00}));
    EXPECT_EQ(store.ReadCurrentId(), 0x0A0B0Cu);

    WriteBytes(store.CurrentIdFilePath(), {0x0C, 0x0B, 0x0A});  // too short
    EXPECT_EQ(store.ReadCurrentId(), 0u);
    WriteBytes(store.CurrentIdFilePath(), {0x01, 0x02, 0x03, 0x04, 0xFF, 0xFF});  // longer: first 4
    EXPECT_EQ(store.ReadCurrentId(), 0x04030201u);
}

// RemoveProfile finds its target by address, not by id. Removing the current record makes the
// first one current. Removing another record keeps the current pointer, which still shows id 3.
// Null and outside pointers give NotInList. The only remaining record is refused with LastProfile.
TEST(ProfileStore, DeleteRemovesThatVeryRecordAndKeepsTheLastOne) {
    TempFolder dir("prostore");
    CProfileStore store(dir.Path());
    // Two records share id 2 (ids are time stamps), so only the object tells them apart.
    for (uint32_t id : {1u, 2u, 3u, 2u}) store.AppendCopy(*MakeRecord(id, u"p"));
    Profile* secondTwo = store.ProfileAt(3);
    store.SetCurrent(secondTwo);

    EXPECT_EQ(store.RemoveProfile(secondTwo), ProfileEdit::Done);
    EXPECT_EQ(Ids(store), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(store.Current(), store.ProfileAt(0));  // the current one went: the first follows

    store.SetCurrent(store.ProfileAt(2));
    EXPECT_EQ(store.RemoveProfile(store.ProfileAt(0)), ProfileEdit::Done);  // not the current one
    EXPECT_EQ(store.Current()->profileId, 3u);

    const auto outside = MakeRecord(3, u"p");
    EXPECT_EQ(store.RemoveProfile(outside.get()), ProfileEdit::NotInList);
    EXPECT_EQ(store.RemoveProfile(nullptr), ProfileEdit::NotInList);
    EXPECT_EQ(store.Count(), 2u);

    EXPECT_EQ(store.RemoveProfile(store.ProfileAt(1)), ProfileEdit::Done);
    Profile* last = store.ProfileAt(0);
    EXPECT_EQ(store.RemoveProfile(last), ProfileEdit::LastProfile);
    EXPECT_EQ(store.Count(), 1u);
    EXPECT_EQ(store.Current(), last);
}

// An empty name is refused with no change to the list or the current profile. A new record is
// appended and made current, with its name cut to 19 units, the magic set and a nonzero id. The
// 31st add is refused with ListFull.
TEST(ProfileStore, AddAppendsANewCurrentRecordUpToThirty) {
    TempFolder dir("prostore");
    CProfileStore store(dir.Path());
    for (uint32_t id = 1; id <= 28; ++id) store.AppendCopy(*MakeRecord(id, u"p"));
    store.SetCurrent(store.ProfileAt(0));

    EXPECT_EQ(store.AddProfile(u""), ProfileEdit::EmptyName);
    EXPECT_EQ(store.Count(), 28u);
    EXPECT_EQ(store.Current(), store.ProfileAt(0));

    ASSERT_EQ(store.AddProfile(u"A name of twenty-five chars"), ProfileEdit::Done);
    const Profile* added = store.ProfileAt(28);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(store.Current(), added);
    EXPECT_EQ(ProfileName(*added), u"A name of twenty-fi");
    EXPECT_EQ(added->dwMagicNumber, kProfileMagic);
    EXPECT_NE(added->profileId, 0u);

    ASSERT_EQ(store.AddProfile(u"Thirtieth"), ProfileEdit::Done);
    EXPECT_EQ(store.AddProfile(u"Thirty-first"), ProfileEdit::ListFull);
    EXPECT_EQ(store.Count(), 30u);
    EXPECT_EQ(ProfileName(*store.Current()), u"Thirtieth");

    // Every profile the list accepted survives a save and a load.
    ASSERT_TRUE(store.SaveProfiles());
    CProfileStore again(dir.Path());
    ASSERT_EQ(again.LoadProfiles(), 30u);
    EXPECT_EQ(ProfileName(*again.ProfileAt(29)), u"Thirtieth");
}

// ListFull and NoMemory share one text, as do LastProfile and NotInList. Done maps to no text at
// all.
TEST(ProfileStore, EveryRefusalNamesALanguageTextThatExists) {
    TextTable texts;
    ASSERT_EQ(texts.Load(std::filesystem::path(PEXON_TEST_DATA) / "text.xml").status, TextLoadStatus::Loaded);
    const std::pair<ProfileEdit, std::string_view> cases[] = {
        {ProfileEdit::EmptyName, "tc_msg21"}, {ProfileEdit::ListFull, "tc_msg22"},
        {ProfileEdit::NoMemory, "tc_msg22"},  {ProfileEdit::LastProfile, "tc_msg8"},
        {ProfileEdit::NotInList, "tc_msg8"},
    };
    for (const auto& [edit, key] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(RefusalTextKey(edit), key);
        EXPECT_FALSE(texts.Get(std::string(key)).empty());
    }
    EXPECT_TRUE(RefusalTextKey(ProfileEdit::Done).empty());
}

// Passing a pointer from outside the list clears the current profile to null rather than keeping
// the old one. Index lookup gives -1 for such a pointer, and ProfileAt past the end gives null.
TEST(ProfileStore, SetCurrentAcceptsOnlyRecordsOfTheList) {
    TempFolder dir("prostore");
    CProfileStore store(dir.Path());
    Profile* inList = store.AppendCopy(*MakeRecord(1, u"p"));
    const auto outside = MakeRecord(2, u"q");
    store.SetCurrent(inList);
    EXPECT_EQ(store.Current(), inList);
    store.SetCurrent(outside.get());
    EXPECT_EQ(store.Current(), nullptr);
    EXPECT_EQ(store.ProfileIndexOf(outside.get()), -1);
    EXPECT_EQ(store.ProfileIndexOf(inList), 0);
    EXPECT_EQ(store.ProfileAt(1), nullptr);
}

// The store's folder is never created, so the save fails, logs error 2, and leaves the list in
// memory as it was.
TEST(ProfileStore, ASaveIntoAMissingFolderFailsAndKeepsTheRecords) {
    TempFolder dir("prostore");
    LogCapture log;
    CProfileStore store(dir / "gone");
    store.AppendCopy(*MakeRecord(1, u"p"));
    EXPECT_FALSE(store.SaveProfiles());
    EXPECT_TRUE(log.Contains("Save pro: CreateFile err=2"));
    EXPECT_EQ(store.Count(), 1u);
}

// Lets a test make file writes fail with EFBIG past `bytes`, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST(ProfileStore, AWriteThatFailsHalfWayLeavesThePreviousFileWhole) {
    TempFolder dir("prostore");
    CProfileStore store(dir.Path());
    store.AppendCopy(*MakeRecord(1, u"before"));
    ASSERT_TRUE(store.SaveProfiles());
    const std::vector<uint8_t> before = ReadBytes(store.ProfileFilePath());

    store.AppendCopy(*MakeRecord(2, u"after"));
    LogCapture log;
    {
        // The full file is 896640 bytes, so the write fails after about 100000. The limit is
        // lifted when the scope closes, before the checks below.
        FileSizeLimit limit(100000);
        EXPECT_FALSE(store.SaveProfiles());
    }
    // 27 is the EFBIG code for the failed write. On failure the message shows the first logged
    // line.
    EXPECT_TRUE(log.Contains("Save pro: WriteFile err=27")) << (log.Lines().empty() ? "" : log.Lines().front());
    // The old file is still byte for byte what it was, and the folder holds only that one file.
    // The failed save therefore never truncated it and left no partial copy behind.
    EXPECT_EQ(ReadBytes(store.ProfileFilePath()), before);
    EXPECT_EQ(store.Count(), 2u);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
}

// Loads a text table holding the two default profile names into the shared table. TearDown clears
// that table so later tests do not see these texts.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        Texts().LoadFromBytes(
            "<root><config><tc_adv_str1>Game</tc_adv_str1><tc_adv_str2>Office profile name that is long"
            "</tc_adv_str2></config></root>");
    }
    void TearDown() override { Texts().Clear(); }

    // Uses a separate store to write pro.dct, so the store under test starts from the file alone.
    void WriteProfiles(const std::vector<uint32_t>& ids) {
        CProfileStore writer(m_dir.Path());
        for (uint32_t id : ids) writer.AppendCopy(*MakeRecord(id, u"stored"));
        ASSERT_TRUE(writer.SaveProfiles());
    }

    TempFolder m_dir{"startup"};
};

// OpenAtStartUp returns true when it had to create records. With 0 stored it adds "Game" and the
// second text cut to 19 units. With 1 stored it adds only the second. With 2 or more it adds
// nothing.
TEST_F(StartUpTest, FewerThanTwoStoredRecordsAreToppedUpToTwo) {
    struct Case {
        size_t stored;
        std::vector<std::u16string> newNames;
    };
    const Case cases[] = {
        {0, {u"Game", u"Office profile name"}},  // the second name cut to 19 characters
        {1, {u"Office profile name"}},
        {2, {}},
        {3, {}},
        {30, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case starts from an empty folder, so neither pro.dct nor curid.dct survives from
        // the previous case.
        std::filesystem::remove_all(m_dir.Path());
        std::filesystem::create_directories(m_dir.Path());
        std::vector<uint32_t> ids;
        for (uint32_t id = 1; id <= c.stored; ++id) ids.push_back(0x100 + id);
        if (!ids.empty()) WriteProfiles(ids);

        CProfileStore store(m_dir.Path());
        EXPECT_EQ(store.OpenAtStartUp(), !c.newNames.empty());
        ASSERT_EQ(store.Count(), c.stored + c.newNames.size());
        for (size_t i = 0; i < c.stored; ++i) EXPECT_EQ(store.ProfileAt(i)->profileId, ids[i]);
        for (size_t i = 0; i < c.newNames.size(); ++i) {
            const Profile& made = *store.ProfileAt(c.stored + i);
            EXPECT_EQ(ProfileName(made), c.newNames[i]);
            EXPECT_EQ(made.dwMagicNumber, kProfileMagic);
            EXPECT_NE(made.profileId, 0u);
        }
        EXPECT_EQ(store.Current(), store.ProfileAt(0));  // no curid.dct
    }
}

// curid.dct names id 22, so the record at position 1 becomes current. Nothing is added, so the
// call returns false.
TEST_F(StartUpTest, TheStoredCurrentIdIsSelected) {
    WriteProfiles({21, 22, 23});
    CProfileStore store(m_dir.Path());
    WriteBytes(store.CurrentIdFilePath(), {22, 0, 0, 0});
    EXPECT_FALSE(store.OpenAtStartUp());
    EXPECT_EQ(Ids(store), (std::vector<uint32_t>{21, 22, 23}));
    EXPECT_EQ(store.Current(), store.ProfileAt(1));
}

// There is no pro.dct, so the two default records are made. Id 0x99 matches neither of them, so
// the first becomes current.
TEST_F(StartUpTest, ACurrentIdThatNamesNoRecordSelectsTheFirst) {
    CProfileStore store(m_dir.Path());
    WriteBytes(store.CurrentIdFilePath(), {0x99, 0, 0, 0});
    EXPECT_TRUE(store.OpenAtStartUp());
    ASSERT_EQ(store.Count(), 2u);
    EXPECT_EQ(ProfileName(*store.ProfileAt(0)), u"Game");
    EXPECT_EQ(store.Current(), store.ProfileAt(0));
}

// A second OpenAtStartUp on a store already open keeps the records in memory and the current
// pointer. It does not reload the file, which by then holds only id 41.
TEST_F(StartUpTest, OpeningAgainKeepsTheEditsNotYetSaved) {
    WriteProfiles({31, 32, 33});
    CProfileStore store(m_dir.Path());
    ASSERT_FALSE(store.IsOpen());
    store.OpenAtStartUp();
    ASSERT_TRUE(store.IsOpen());
    SetProfileName(*store.ProfileAt(2), u"edited");
    store.SetCurrent(store.ProfileAt(2));
    ASSERT_EQ(store.AddProfile(u"added"), ProfileEdit::Done);
    Profile* current = store.Current();
    WriteProfiles({41});  // the file changes behind the window's back

    EXPECT_FALSE(store.OpenAtStartUp());  // the window shown again
    EXPECT_EQ(Ids(store).size(), 4u);
    EXPECT_EQ(ProfileName(*store.ProfileAt(2)), u"edited");
    EXPECT_EQ(store.Current(), current);
}

}  // namespace
}  // namespace pexon
