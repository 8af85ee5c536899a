// Saves that fail or were cut short, and files that are not what they claim: whatever
// happens, the profiles and the macro library on disk stay whole, nothing half-written is
// ever loaded, and a failure says why.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CrashSafeSupport.h"
#include "LogCapture.h"
#include "macro/MacroFiles.h"
#include "platform/AtomicFile.h"
#include "platform/Text.h"
#include "tests/support/TempFolder.h"

namespace pexon {
namespace {

namespace fs = std::filesystem;
using test::BkCarrying;
using test::EntriesUnder;
using test::FileSizeLimit;
using test::QuietMessages;
using test::ReadBytes;
using test::TempFolder;
using test::TwoEventMacro;
using test::WriteBytes;

class CrashSafeFilesTest : public ::testing::Test {
protected:
    void SetUp() override { test::UseDataFolder(m_dir.Path()); }
    void TearDown() override { gVar = GlobalVars{}; }

    // A store holding two named profiles, the first current.
    void FillStore(CProfileStore& store) {
        store.AppendCopy(*test::NamedProfile(0x101, u"One"));
        store.AppendCopy(*test::NamedProfile(0x102, u"Two"));
        store.SetCurrent(store.ProfileAt(0));
    }

    TempFolder m_dir{"crashsafe"};
};

TEST_F(CrashSafeFilesTest, LeftoversOfCutSavesAreRemovedWhenTheProfilesLoad) {
    const std::vector<uint8_t> junk(100, 0xEE);
    for (const char* name : {"pro.dct.Ab12Cd", "curid.dct.x9Y8z7", ".~pxQ1w2E3"}) WriteBytes(m_dir / name, junk);
    // Names that only look alike are the user's own and stay.
    for (const char* name : {"pro.dct.bak", "notes.~pxQ1w2E3", "pro.dct.Ab12Cd7"}) WriteBytes(m_dir / name, junk);
    // A save running in another process holds its temporary file locked: it stays.
    std::string running;
    const int fd = CreateAtomicTemporary(m_dir.Path(), running);
    ASSERT_GE(fd, 0);

    CProfileStore store(m_dir.Path());
    store.LoadProfiles();
    EXPECT_EQ(EntriesUnder(m_dir.Path()),
              (std::vector<std::string>{fs::path(running).filename().string(), "notes.~pxQ1w2E3", "pro.dct.Ab12Cd7",
                                        "pro.dct.bak"}));
    ::close(fd);
    store.LoadProfiles();  // once its writer is gone, it is a leftover like the others
    EXPECT_FALSE(fs::exists(running));
}

TEST_F(CrashSafeFilesTest, APipeOrAFolderInPlaceOfAProfileFileReadsAsNoFile) {
    // Opening a pipe for reading would wait for a writer forever.
    ASSERT_EQ(::mkfifo((m_dir / "pro.dct").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((m_dir / "curid.dct").c_str(), 0600), 0);
    test::LogCapture log;
    CProfileStore store(m_dir.Path());
    EXPECT_EQ(store.LoadProfiles(), 0u);
    EXPECT_EQ(store.ReadCurrentId(), 0u);
    EXPECT_TRUE(log.Contains("Open pro file err=22"));

    fs::remove(m_dir / "pro.dct");
    fs::create_directory(m_dir / "pro.dct");
    EXPECT_EQ(store.LoadProfiles(), 0u);
}

TEST_F(CrashSafeFilesTest, AProfileFileThatCouldNotBeReadIsKeptAsideInsteadOfOverwritten) {
    // Whatever made pro.dct unreadable (here: it is no regular file; for a user, a file
    // another account left behind), the first profiles of a fresh start must not replace it.
    for (const char* aside : {"pro.dct.unreadable", "pro.dct.unreadable-2"}) {
        fs::remove(m_dir / "pro.dct");
        ASSERT_EQ(::mkfifo((m_dir / "pro.dct").c_str(), 0600), 0);
        CProfileStore store(m_dir.Path());
        store.AppendCopy(*test::NamedProfile(0x101, u"One"));
        EXPECT_EQ(store.LoadProfiles(), 0u);
        store.AppendCopy(*test::NamedProfile(0x101, u"Fresh"));
        ASSERT_TRUE(store.SaveProfiles());
        struct stat st {};
        ASSERT_EQ(::lstat((m_dir / aside).c_str(), &st), 0) << aside;
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        EXPECT_EQ(ReadBytes(store.ProfileFilePath()).size(), kProfileFileSize);
    }
    // A missing file is nothing to keep.
    fs::remove(m_dir / "pro.dct");
    CProfileStore store(m_dir.Path());
    store.LoadProfiles();
    store.AppendCopy(*test::NamedProfile(0x101, u"Fresh"));
    ASSERT_TRUE(store.SaveProfiles());
    EXPECT_EQ(EntriesUnder(m_dir.Path()),
              (std::vector<std::string>{"pro.dct", "pro.dct.unreadable", "pro.dct.unreadable-2"}));
}

TEST_F(CrashSafeFilesTest, APipeGivenAsAProfileToImportIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo((m_dir / "pipe.bk").c_str(), 0600), 0);
    MacroList list;
    QuietMessages messages;
    CMacroLibrary library(list, messages);
    auto current = test::NamedProfile(0x101, u"Mine");
    const Profile before = *current;
    std::vector<std::u16string> shown;
    EXPECT_EQ(ImportProfile(*current, m_dir / "pipe.bk", library, [&](std::u16string_view t) { shown.emplace_back(t); }),
              ImportResult::CannotOpen);
    EXPECT_EQ(shown, std::vector<std::u16string>{u"Open profile failed"});
    EXPECT_EQ(std::memcmp(current.get(), &before, sizeof before), 0);
}

TEST_F(CrashSafeFilesTest, AnExportNameOfTheLongestLegalLengthIsWritten) {
    MacroList macros;
    auto profile = test::NamedProfile(0x101, u"Long");
    for (size_t length : {249u, 255u}) {
        const fs::path file = m_dir / (std::string(length - 3, 'n') + ".bk");
        ASSERT_EQ(file.filename().string().size(), length);
        EXPECT_TRUE(ExportProfile(*profile, macros, file, nullptr)) << length;
        EXPECT_EQ(ReadBytes(file).size(), kBkFileSize);
    }
    EXPECT_EQ(EntriesUnder(m_dir.Path()).size(), 2u);  // no temporary file left beside them
}

TEST_F(CrashSafeFilesTest, AFullDiskFailsTheStoreWithItsCauseAndKeepsBothFilesAsTheyWere) {
    CProfileStore store(m_dir.Path());
    FillStore(store);
    ASSERT_TRUE(store.Store());
    const std::vector<uint8_t> oldProfiles = ReadBytes(store.ProfileFilePath());
    const std::vector<uint8_t> oldCurrent = ReadBytes(store.CurrentIdFilePath());

    // A third profile made current: pro.dct cannot take it, so curid.dct must not name it.
    store.AppendCopy(*test::NamedProfile(0x103, u"Three"));
    store.SetCurrent(store.ProfileAt(2));
    test::LogCapture log;
    StoreResult result;
    {
        FileSizeLimit full(64 * 1024);
        result = store.Store();
    }
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, std::errc::file_too_large);
    EXPECT_EQ(result.Cause(), "File too large");
    EXPECT_TRUE(log.Contains("Save pro: WriteFile err=27"));
    EXPECT_EQ(ReadBytes(store.ProfileFilePath()), oldProfiles);
    EXPECT_EQ(ReadBytes(store.CurrentIdFilePath()), oldCurrent);
    EXPECT_EQ(EntriesUnder(m_dir.Path()), (std::vector<std::string>{"curid.dct", "pro.dct"}));

    // With room again the same store goes through, in the right order.
    ASSERT_TRUE(store.Store());
    CProfileStore reader(m_dir.Path());
    reader.OpenAtStartUp();
    ASSERT_NE(reader.Current(), nullptr);
    EXPECT_EQ(reader.Current()->profileId, 0x103u);
}

TEST_F(CrashSafeFilesTest, AnImportWhoseMacrosCannotBeWrittenChangesNothingAndSaysWhy) {
    const std::vector<uint8_t> bk = BkCarrying({TwoEventMacro(u"Jump", 0x9001), TwoEventMacro(u"Duck", 0x9002)});
    WriteBytes(m_dir / "in.bk", bk);
    MacroList list;
    QuietMessages messages;
    CMacroLibrary library(list, messages);
    library.Load();
    CProfileStore store(m_dir.Path());
    FillStore(store);
    ASSERT_TRUE(store.Store());
    const std::vector<uint8_t> oldProfiles = ReadBytes(store.ProfileFilePath());
    Profile& target = *store.ProfileAt(0);
    const Profile before = target;

    // A .mck is 834 bytes, pro.dct 896640: below 834 the first carried macro cannot be
    // written; above it both macros are written and pro.dct fails after them.
    for (rlim_t limit : {rlim_t(500), rlim_t(64 * 1024)}) {
        std::vector<std::u16string> shown;
        ImportResult result;
        {
            FileSizeLimit full(limit);
            result = ImportAndStoreProfile(store, target, m_dir / "in.bk", library,
                                           [&](std::u16string_view t) { shown.emplace_back(t); });
        }
        SCOPED_TRACE(limit);
        EXPECT_EQ(result, ImportResult::NotStored);
        EXPECT_EQ(shown, std::vector<std::u16string>{u"Import profile failed: File too large"});
        EXPECT_EQ(std::memcmp(&target, &before, sizeof before), 0);
        EXPECT_EQ(list.Count(), 0u);
        EXPECT_FALSE(library.Tree().Root()->HasChildren());
        EXPECT_EQ(EntriesUnder(m_dir.Path()), (std::vector<std::string>{"Mac", "curid.dct", "in.bk", "pro.dct"}))
            << "nothing new in the library or the data folder";
        EXPECT_EQ(ReadBytes(store.ProfileFilePath()), oldProfiles);
    }

    // The same import with room goes through and stays after a restart.
    ASSERT_EQ(ImportAndStoreProfile(store, target, m_dir / "in.bk", library, nullptr), ImportResult::Imported);
    EXPECT_EQ(list.Count(), 2u);
    MacroList reloaded;
    CMacroLibrary again(reloaded, messages);
    again.Load();
    EXPECT_EQ(reloaded.Count(), 2u);
    CProfileStore reader(m_dir.Path());
    reader.LoadProfiles();
    EXPECT_EQ(reader.ProfileAt(0)->ms.dpi[1].x, 3200);
}

TEST_F(CrashSafeFilesTest, AMacroImportThatCannotBeSavedLeavesTheLibraryAsItWas) {
    const MacroBytes bytes = EncodeMacroFile(TwoEventMacro(u"Walk", 0x77));
    WriteBytes(m_dir / "Walk.mck", std::vector<uint8_t>(bytes.begin(), bytes.end()));
    MacroList list;
    QuietMessages messages;
    CMacroLibrary library(list, messages);
    library.Load();
    {
        FileSizeLimit full(500);
        EXPECT_FALSE(library.ImportMacro(m_dir / "Walk.mck"));
    }
    EXPECT_EQ(messages.shown, std::vector<std::u16string>{u"Import macro failed: File too large"});
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_FALSE(library.Tree().Root()->HasChildren());
    EXPECT_TRUE(library.ImportMacro(m_dir / "Walk.mck"));  // with room it goes through
    EXPECT_EQ(list.Count(), 1u);
}

}  // namespace
}  // namespace pexon
