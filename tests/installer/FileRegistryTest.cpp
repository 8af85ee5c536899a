// The file-backed registry: typed values by key path, names that cannot leave the store,
// refused access, damaged files, and writes that never leave half a value.
#include "QuilletTestSupport.h"

#include "installer/registry/FileRegistry.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/resource.h>

namespace pexon::quillet::test {
namespace {

// Little-endian UTF-16 with a two-byte terminator: u"A" gives {0x41, 0, 0, 0}; a character outside
// the BMP is already two units in the string and is stored as both.
std::vector<std::uint8_t> Utf16Data(std::u16string_view text) {
    std::vector<std::uint8_t> data;
    for (const char16_t c : text) {
        data.push_back(static_cast<std::uint8_t>(c & 0xFF));
        data.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    data.push_back(0);
    data.push_back(0);
    return data;
}

// The store lives in a "store" subfolder, so listing m_temp.Path() shows whether the store created
// anything at all, including its own root.
class QuilletFileRegistryTest : public ::testing::Test {
protected:
    fs::path Root() const { return m_temp.Path() / "store"; }
    fs::path Hive() const { return Root() / "HKEY_LOCAL_MACHINE"; }

    // EXPECT rather than ASSERT, since ASSERT cannot return from a function with a value; a
    // failure is still recorded and the returned handle then stays Invalid.
    RegKeyHandle Create(std::u16string_view path) {
        RegKeyHandle hKey = RegKeyHandle::Invalid;
        EXPECT_EQ(m_store.CreateKey(RegRoot::LocalMachine, path, hKey), ERROR_SUCCESS);
        return hKey;
    }

    TempFolder m_temp;
    FileRegistry m_store{Root()};
};

// Key and value names are looked up without regard to case, and an empty value name with empty
// data is a value of its own.
TEST_F(QuilletFileRegistryTest, ValuesKeepTheirTypeAndBytes) {
    const RegKeyHandle hKey = Create(u"SOFTWARE\\Vexa\\Größe");
    const std::vector<std::uint8_t> dword = {0x78, 0x56, 0x34, 0x12};
    const std::vector<std::uint8_t> text = Utf16Data(u"Pexon 1.0");
    ASSERT_EQ(m_store.SetValue(hKey, u"Number", REG_DWORD, dword), ERROR_SUCCESS);
    ASSERT_EQ(m_store.SetValue(hKey, u"DisplayName", REG_SZ, text), ERROR_SUCCESS);
    ASSERT_EQ(m_store.SetValue(hKey, u"", REG_BINARY, {}), ERROR_SUCCESS);
    EXPECT_EQ(m_store.CloseKey(hKey), ERROR_SUCCESS);

    // Read back through a fresh store over the same folder, so nothing comes from memory.
    FileRegistry again(Root());
    RegKeyHandle hRead = RegKeyHandle::Invalid;
    ASSERT_EQ(again.OpenKey(RegRoot::LocalMachine, u"software\\VEXA\\Größe", hRead), ERROR_SUCCESS);
    DWORD type = REG_NONE;
    std::vector<std::uint8_t> data;
    ASSERT_EQ(again.QueryValue(hRead, u"NUMBER", type, data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(data, dword);
    ASSERT_EQ(again.QueryValue(hRead, u"displayname", type, data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(data, text);
    ASSERT_EQ(again.QueryValue(hRead, u"", type, data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(again.QueryValue(hRead, u"Missing", type, data), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(again.CloseKey(hRead), ERROR_SUCCESS);

    // The on-disk image of the REG_DWORD: "QRV1", type 4, size 4, then the number low byte first.
    const std::vector<std::uint8_t> expected = {'Q', 'R', 'V', '1', 4, 0, 0, 0, 4, 0, 0, 0, 0x78, 0x56, 0x34, 0x12};
    EXPECT_EQ(ReadFileBytes(Hive() / "SOFTWARE" / "Vexa" / "Größe" / "%=Number"), expected);
}

// Two spellings of the same path and value name must reach one folder and one file.
TEST_F(QuilletFileRegistryTest, NamesDifferingOnlyInCaseAreOneKeyAndOneValue) {
    const RegKeyHandle hFirst = Create(u"SOFTWARE\\Vexa");
    ASSERT_EQ(m_store.SetValue(hFirst, u"EstimatedSize", REG_DWORD, std::vector<std::uint8_t>{1, 0, 0, 0}),
              ERROR_SUCCESS);
    const RegKeyHandle hSecond = Create(u"Software\\VEXA");
    ASSERT_EQ(m_store.SetValue(hSecond, u"ESTIMATEDSIZE", REG_DWORD, std::vector<std::uint8_t>{2, 0, 0, 0}),
              ERROR_SUCCESS);
    m_store.CloseKey(hFirst);
    m_store.CloseKey(hSecond);

    // The first spelling stays; the second write replaced the value instead of adding one.
    EXPECT_EQ(ListTree(Hive()), (std::vector<std::string>{"SOFTWARE", "SOFTWARE/Vexa", "SOFTWARE/Vexa/%=EstimatedSize"}));
    // Byte 12 is the first data byte after the 12-byte header (magic, type, size), so 2 shows that
    // the second write won.
    EXPECT_EQ(ReadFileBytes(Hive() / "SOFTWARE" / "Vexa" / "%=EstimatedSize")[12], 2);
}

// Each case must fail with its code and leave the handle Invalid; the 260-character path fails on
// length rather than on its characters.
TEST_F(QuilletFileRegistryTest, KeyNamesNeverLeaveTheStore) {
    struct Case {
        std::u16string path;
        LSTATUS expected;
    };
    const std::vector<Case> refused = {
        {u"..", ERROR_INVALID_PARAMETER},
        {u"..\\..\\escaped", ERROR_INVALID_PARAMETER},
        {u"SOFTWARE\\..\\..\\..\\escaped", ERROR_INVALID_PARAMETER},
        {u"SOFTWARE\\.\\x", ERROR_INVALID_PARAMETER},
        {u"SOFTWARE\\\\x", ERROR_INVALID_PARAMETER},
        {u"\\SOFTWARE", ERROR_INVALID_PARAMETER},
        {u"SOFTWARE\\", ERROR_INVALID_PARAMETER},
        {u"", ERROR_INVALID_PARAMETER},
        {u"SOFTWARE\\a\nb", ERROR_INVALID_PARAMETER},
        {u"SOFTWARE\\a\x7f", ERROR_INVALID_PARAMETER},
        {std::u16string(u"SOFTWARE\\a") + char16_t(0xD800), ERROR_INVALID_PARAMETER},  // half a character
        {u"SOFTWARE\\" + std::u16string(u"a\0b", 3), ERROR_INVALID_PARAMETER},
        {u"SOFTWARE\\" + std::u16string(84, u'\u8a9e'), ERROR_INVALID_PARAMETER},  // 252 bytes: no file name holds it
        {std::u16string(260, u'k'), ERROR_FILENAME_EXCED_RANGE},
    };
    for (const Case& c : refused) {
        RegKeyHandle hKey = RegKeyHandle::Invalid;
        // Printing the path's length tells which case failed, since several paths hold characters
        // that do not print.
        EXPECT_EQ(m_store.CreateKey(RegRoot::LocalMachine, c.path, hKey), c.expected) << c.path.size();
        EXPECT_EQ(hKey, RegKeyHandle::Invalid);
    }
    // Refused names create nothing at all, not even the parts before the bad component.
    EXPECT_EQ(ListTree(m_temp.Path()), std::vector<std::string>{});

    // '/' and '%' belong to the name; they never make a path of their own.
    m_store.CloseKey(Create(u"SOFTWARE\\a/../../../escaped"));
    // '%' is escaped as %25, so "%2E%2E" is stored as "%252E%252E" and can never be read back as
    // ".."; '/' likewise becomes %2F.
    m_store.CloseKey(Create(u"SOFTWARE\\%2E%2E"));
    EXPECT_EQ(ListTree(m_temp.Path()),
              (std::vector<std::string>{"store", "store/HKEY_LOCAL_MACHINE", "store/HKEY_LOCAL_MACHINE/SOFTWARE",
                                        "store/HKEY_LOCAL_MACHINE/SOFTWARE/%252E%252E",
                                        "store/HKEY_LOCAL_MACHINE/SOFTWARE/a%2F..%2F..%2F..%2Fescaped"}));
    RegKeyHandle hKey = RegKeyHandle::Invalid;
    // Opening with other case and the raw '/' finds the escaped folder, so the escaping is undone
    // consistently on lookup.
    EXPECT_EQ(m_store.OpenKey(RegRoot::LocalMachine, u"SOFTWARE\\A/../../../ESCAPED", hKey), ERROR_SUCCESS);
    m_store.CloseKey(hKey);
}

// A symlink standing where a key folder belongs makes create report ERROR_REGISTRY_CORRUPT and
// open report ERROR_FILE_NOT_FOUND; nothing may be written through it.
TEST_F(QuilletFileRegistryTest, ALinkInsideTheStoreIsNotFollowed) {
    const fs::path outside = m_temp.Path() / "outside";
    fs::create_directories(outside);
    fs::create_directories(Hive());
    fs::create_directory_symlink(outside, Hive() / "SOFTWARE");

    RegKeyHandle hKey = RegKeyHandle::Invalid;
    EXPECT_EQ(m_store.CreateKey(RegRoot::LocalMachine, u"SOFTWARE\\Vexa", hKey), ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(m_store.OpenKey(RegRoot::LocalMachine, u"SOFTWARE", hKey), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(fs::is_empty(outside));
}

// 9 characters of "SOFTWARE\" plus 250 give the 259-character limit; one more character is refused
// by both create and open.
TEST_F(QuilletFileRegistryTest, KeyPathsPastTheLimitAreRefusedNotCut) {
    // 259 characters is the longest path a key may have.
    const std::u16string longest = u"SOFTWARE\\" + std::u16string(250, u'x');
    ASSERT_EQ(longest.size(), 259u);
    m_store.CloseKey(Create(longest));

    RegKeyHandle hKey = RegKeyHandle::Invalid;
    EXPECT_EQ(m_store.CreateKey(RegRoot::LocalMachine, longest + u"y", hKey), ERROR_FILENAME_EXCED_RANGE);
    EXPECT_EQ(m_store.OpenKey(RegRoot::LocalMachine, longest + u"y", hKey), ERROR_FILENAME_EXCED_RANGE);
    // Only the 259-character key exists: the long one was not written as its first 259 characters.
    EXPECT_EQ(ListTree(Hive()), (std::vector<std::string>{"SOFTWARE", "SOFTWARE/" + std::string(250, 'x')}));
}

// REG_DWORD needs exactly 4 bytes and REG_QWORD 8; binary data is refused above 1 MiB (1024 * 1024
// + 1 bytes here).
TEST_F(QuilletFileRegistryTest, ValuesOfTheWrongSizeOrOnClosedKeysAreRefused) {
    const RegKeyHandle hKey = Create(u"SOFTWARE\\Vexa");
    EXPECT_EQ(m_store.SetValue(hKey, u"Short", REG_DWORD, std::vector<std::uint8_t>{1, 2, 3}), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(m_store.SetValue(hKey, u"Long", REG_QWORD, std::vector<std::uint8_t>{1, 2, 3, 4}), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(m_store.SetValue(hKey, u"Huge", REG_BINARY, std::vector<std::uint8_t>(1024 * 1024 + 1)),
              ERROR_INVALID_PARAMETER);
    ASSERT_EQ(m_store.CloseKey(hKey), ERROR_SUCCESS);
    // A handle is good for one CloseKey; the second close and any later use give
    // ERROR_INVALID_HANDLE.
    EXPECT_EQ(m_store.CloseKey(hKey), ERROR_INVALID_HANDLE);
    EXPECT_EQ(m_store.SetValue(hKey, u"Late", REG_DWORD, std::vector<std::uint8_t>{1, 0, 0, 0}), ERROR_INVALID_HANDLE);
    // None of the refused writes may leave a file in the key's folder.
    EXPECT_EQ(ListTree(Hive() / "SOFTWARE" / "Vexa"), std::vector<std::string>{});
}

// Each case overwrites the same value file with damaged bytes; every one must read as
// ERROR_REGISTRY_CORRUPT instead of giving partial data.
TEST_F(QuilletFileRegistryTest, DamagedValueFilesGiveAClearErrorAndCanBeReplaced) {
    const fs::path file = Hive() / "SOFTWARE" / "Vexa" / "%=Broken";
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Case> damaged = {
        {"empty", {}},
        {"cut in the header", {'Q', 'R', 'V', '1', 4, 0}},
        {"wrong magic", {'X', 'R', 'V', '1', 4, 0, 0, 0, 4, 0, 0, 0, 1, 2, 3, 4}},
        {"data shorter than its size", {'Q', 'R', 'V', '1', 4, 0, 0, 0, 4, 0, 0, 0, 1, 2}},
        {"data longer than its size", {'Q', 'R', 'V', '1', 4, 0, 0, 0, 4, 0, 0, 0, 1, 2, 3, 4, 5}},
        {"size past any value", {'Q', 'R', 'V', '1', 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    const RegKeyHandle hKey = Create(u"SOFTWARE\\Vexa");
    // std::ios::trunc ensures that no bytes of the previous, longer case remain at the end of the
    // file.
    for (const Case& c : damaged) {
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        DWORD type = REG_NONE;
        std::vector<std::uint8_t> data;
        EXPECT_EQ(m_store.QueryValue(hKey, u"Broken", type, data), ERROR_REGISTRY_CORRUPT) << c.what;
    }
    // The lower-case name reaches the damaged file, and writing over it must succeed even though
    // it cannot be read.
    ASSERT_EQ(m_store.SetValue(hKey, u"broken", REG_DWORD, std::vector<std::uint8_t>{9, 0, 0, 0}), ERROR_SUCCESS);
    DWORD type = REG_NONE;
    std::vector<std::uint8_t> data;
    ASSERT_EQ(m_store.QueryValue(hKey, u"Broken", type, data), ERROR_SUCCESS);
    EXPECT_EQ(data, (std::vector<std::uint8_t>{9, 0, 0, 0}));
    m_store.CloseKey(hKey);
}

TEST_F(QuilletFileRegistryTest, AFailedWriteLeavesTheOldValueWhole) {
    const RegKeyHandle hKey = Create(u"SOFTWARE\\Vexa");
    const std::vector<std::uint8_t> old = Utf16Data(u"old value");
    ASSERT_EQ(m_store.SetValue(hKey, u"Data", REG_SZ, old), ERROR_SUCCESS);
    const fs::path folder = Hive() / "SOFTWARE" / "Vexa";
    const std::vector<std::uint8_t> oldImage = ReadFileBytes(folder / "%=Data");

    // A file size limit makes the write fail after its first kilobyte, as a full disk would.
    const ChildOutcome outcome = RunInChild([&] {
        // Without ignoring SIGXFSZ, going past the size limit would kill the child instead of
        // making the write return an error.
        std::signal(SIGXFSZ, SIG_IGN);
        // A 1024-byte limit against a 64 KiB value ensures the write fails partway through.
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The status goes back as text, so the parent can compare it with ERROR_DISK_FULL.
        return std::to_string(m_store.SetValue(hKey, u"Data", REG_BINARY, std::vector<std::uint8_t>(64 * 1024, 0xAB)));
    });
    ASSERT_TRUE(outcome.bExitedNormally) << outcome.payload;
    EXPECT_EQ(outcome.payload, std::to_string(ERROR_DISK_FULL));

    // The old file's bytes are compared exactly, so even a partly replaced header would be caught.
    EXPECT_EQ(ReadFileBytes(folder / "%=Data"), oldImage);
    EXPECT_EQ(ListTree(folder), std::vector<std::string>{"%=Data"});  // no temporary file left behind
    DWORD type = REG_NONE;
    std::vector<std::uint8_t> data;
    ASSERT_EQ(m_store.QueryValue(hKey, u"Data", type, data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(data, old);
    m_store.CloseKey(hKey);
}

TEST_F(QuilletFileRegistryTest, KeysThatMayNotBeWrittenAreRefusedWithAccessDenied) {
    // An existing key in a folder that is not writable, and a store root nobody else may write.
    m_store.CloseKey(Create(u"SOFTWARE\\Existing"));
    // 0555 lets the folders be read and entered but not written.
    fs::permissions(Hive() / "SOFTWARE" / "Existing", fs::perms(0555));
    fs::permissions(Hive() / "SOFTWARE", fs::perms(0555));

    const ChildOutcome outcome = RunInChild(
        [&] {
            FileRegistry store(Root());
            RegKeyHandle hKey = RegKeyHandle::Invalid;
            // CreateKey is refused even for a key that already exists once its folder is not
            // writable.
            std::string result = std::to_string(store.CreateKey(RegRoot::LocalMachine, u"SOFTWARE\\Existing", hKey));
            result += " " + std::to_string(store.CreateKey(RegRoot::LocalMachine, u"SOFTWARE\\New", hKey));
            // Reading is still allowed.
            result += " " + std::to_string(store.OpenKey(RegRoot::LocalMachine, u"SOFTWARE\\Existing", hKey));
            return result;
        },
        true);
    // The child can report that the check cannot be made, and the test then skips with the reason
    // it gave.
    if (outcome.bSkipped) GTEST_SKIP() << outcome.payload;
    ASSERT_TRUE(outcome.bExitedNormally);
    // Three codes joined by spaces: access denied (5) for both creates, success (0) for the open.
    EXPECT_EQ(outcome.payload, "5 5 0");
    // The refused create of SOFTWARE\New must not have made its folder.
    EXPECT_FALSE(fs::exists(Hive() / "SOFTWARE" / "New"));
}

}  // namespace
}  // namespace pexon::quillet::test
