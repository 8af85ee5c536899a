// Quillet from start to exit: when it writes, what it writes, and how it fails.
#include "QuilletTestSupport.h"

#include "installer/InstalledSize.h"
#include "installer/QuilletApp.h"
#include "installer/registry/FileRegistry.h"
#include "installer/system/WindowMarkers.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace pexon::quillet::test {
namespace {

// One program-second of waiting is 20 real milliseconds.
constexpr double kScale = 50.0;
// How late after its due time a write may come: the real work of a run, however slow the
// machine, and still far from the 10 seconds that tell the two waits apart.
constexpr milliseconds kSlack{4000};

constexpr std::u16string_view kAppId = u"{0F3C9E2A-5B71-4D8E-A6C4-93B2E17D05F8}";
constexpr char kKeyPath[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{0F3C9E2A-5B71-4D8E-A6C4-93B2E17D05F8}_is1";
constexpr char kKeyFolder[] =
    "HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Windows/CurrentVersion/Uninstall/{0F3C9E2A-5B71-4D8E-A6C4-93B2E17D05F8}_is1";

class QuilletRunTest : public ::testing::Test {
protected:
    struct Run {
        int nExitCode;
        std::vector<milliseconds> writeTimes;  // program time since start
        milliseconds ended;
    };

    fs::path StoreRoot() const { return m_temp.Path() / "registry"; }
    fs::path WindowFolder() const { return m_temp.Path() / "windows"; }

    Run RunQuillet(std::u16string_view appId = kAppId) {
        ScaledClock clock(kScale);
        FileRegistry store(StoreRoot());
        TimedRegistry registry(store, clock);
        MarkerWindowFinder finder(WindowFolder());
        QuilletEnv env{clock, registry, finder, std::u16string(appId)};
        const milliseconds start = clock.Now();
        CQuilletApp app(env);
        const int nExitCode = app.Run();
        Run run{nExitCode, registry.SetTimes(), clock.Now() - start};
        for (milliseconds& t : run.writeTimes) t -= start;
        return run;
    }

    static void ExpectAbout(milliseconds actual, milliseconds due) {
        EXPECT_GE(actual, due);
        EXPECT_LT(actual, due + kSlack);
    }

    TempFolder m_temp;
};

TEST_F(QuilletRunTest, WithoutTheSetupWizardTheSizeIsWrittenAfterThreeSeconds) {
    const Run run = RunQuillet();
    EXPECT_EQ(run.nExitCode, 0);
    ASSERT_EQ(run.writeTimes.size(), 1u);
    ExpectAbout(run.writeTimes[0], milliseconds(3000));
    ExpectAbout(run.ended, milliseconds(3000));
}

TEST_F(QuilletRunTest, WhileTheSetupWizardIsOpenTheSizeIsWrittenAfterThirteenSeconds) {
    ScopedWizardWindow wizard(WindowFolder());
    ASSERT_TRUE(wizard.Ok());
    const Run run = RunQuillet();
    EXPECT_EQ(run.nExitCode, 0);
    ASSERT_EQ(run.writeTimes.size(), 1u);
    ExpectAbout(run.writeTimes[0], milliseconds(13000));
    ExpectAbout(run.ended, milliseconds(13000));
}

TEST_F(QuilletRunTest, EveryRunWritesTheSame15360AsAFourByteDword) {
    // The installer's own entry is there already; Quillet adds to it and leaves the rest alone.
    const std::vector<std::uint8_t> displayName = {'P', 0, 'e', 0, 'x', 0, 0, 0};
    {
        FileRegistry store(StoreRoot());
        RegKeyHandle hKey = RegKeyHandle::Invalid;
        ASSERT_EQ(store.CreateKey(RegRoot::LocalMachine, MakeUninstallKeyPath(kAppId), hKey), ERROR_SUCCESS);
        ASSERT_EQ(store.SetValue(hKey, u"DisplayName", REG_SZ, displayName), ERROR_SUCCESS);
        store.CloseKey(hKey);
    }
    // 15360 = 0x3C00, low byte first; after the value file's "QRV1", type 4 and size 4.
    const std::vector<std::uint8_t> expectedImage = {'Q', 'R', 'V', '1', 4, 0, 0, 0, 4, 0, 0, 0, 0x00, 0x3C, 0x00, 0x00};
    for (int nRun = 1; nRun <= 2; ++nRun) {
        SCOPED_TRACE(nRun);
        EXPECT_EQ(RunQuillet().writeTimes.size(), 1u);

        FileRegistry store(StoreRoot());
        RegKeyHandle hKey = RegKeyHandle::Invalid;
        ASSERT_EQ(store.OpenKey(RegRoot::LocalMachine, MakeUninstallKeyPath(kAppId), hKey), ERROR_SUCCESS);
        DWORD type = REG_NONE;
        std::vector<std::uint8_t> data;
        ASSERT_EQ(store.QueryValue(hKey, u"EstimatedSize", type, data), ERROR_SUCCESS);
        EXPECT_EQ(type, REG_DWORD);
        EXPECT_EQ(data, (std::vector<std::uint8_t>{0x00, 0x3C, 0x00, 0x00}));
        ASSERT_EQ(store.QueryValue(hKey, u"DisplayName", type, data), ERROR_SUCCESS);
        EXPECT_EQ(data, displayName);
        store.CloseKey(hKey);

        EXPECT_EQ(ReadFileBytes(StoreRoot() / kKeyFolder / "%=EstimatedSize"), expectedImage);
        EXPECT_EQ(ListTree(StoreRoot() / kKeyFolder), (std::vector<std::string>{"%=DisplayName", "%=EstimatedSize"}));
    }
}

TEST_F(QuilletRunTest, WithoutAdministratorRightsTheRefusalIsReportedAndTheProgramStillEnds) {
    // The store belongs to someone else: the child runs as nobody (or the store is read-only).
    fs::create_directories(StoreRoot());
    fs::permissions(StoreRoot(), fs::perms(0555));
    const ChildOutcome outcome = RunInChild(
        [&] {
            const Run run = RunQuillet();
            return std::to_string(run.nExitCode) + " " + std::to_string(run.ended.count()) + " " +
                   std::to_string(run.writeTimes.size());
        },
        true);
    if (outcome.bSkipped) GTEST_SKIP() << outcome.payload;
    ASSERT_TRUE(outcome.bExitedNormally) << outcome.payload;

    EXPECT_EQ(outcome.stderrText, std::string("RegCreateKeyEx failed(0x5): ") + kKeyPath + "\n");
    int nExitCode = -1;
    long long nEnded = 0;
    std::size_t nWrites = 99;
    ASSERT_EQ(std::sscanf(outcome.payload.c_str(), "%d %lld %zu", &nExitCode, &nEnded, &nWrites), 3);
    EXPECT_EQ(nExitCode, 0);
    EXPECT_EQ(nWrites, 0u);
    ExpectAbout(milliseconds(nEnded), milliseconds(3000));
    EXPECT_TRUE(fs::is_empty(StoreRoot()));
}

TEST_F(QuilletRunTest, AFailedValueWriteIsReportedAndTheProgramStillEnds) {
    // No file may grow past 8 bytes: the key is made, its value cannot be written.
    const ChildOutcome outcome = RunInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{8, 8};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const Run run = RunQuillet();
        return std::to_string(run.nExitCode);
    });
    ASSERT_TRUE(outcome.bExitedNormally) << outcome.payload;
    EXPECT_EQ(outcome.payload, "0");
    EXPECT_EQ(outcome.stderrText, "RegSetValue failed(0x70)\n");  // ERROR_DISK_FULL
    EXPECT_EQ(ListTree(StoreRoot() / kKeyFolder), std::vector<std::string>{});
}

TEST_F(QuilletRunTest, AnApplicationIdTooLongForTheKeyIsRefusedNotCut) {
    // 52 characters of prefix, the id, 4 of suffix: an id of 203 characters just fits 259.
    const std::u16string fits = u"{" + std::u16string(201, u'A') + u"}";
    const std::u16string tooLong = u"{" + std::u16string(202, u'A') + u"}";
    ASSERT_EQ(MakeUninstallKeyPath(fits).size(), 259u);

    EXPECT_EQ(RunQuillet(fits).writeTimes.size(), 1u);
    const auto before = ListTree(StoreRoot());

    const fs::path errFile = m_temp.Path() / "stderr.txt";
    StderrCapture capture(errFile);
    const Run run = RunQuillet(tooLong);
    const std::string err = capture.Finish();
    EXPECT_EQ(run.nExitCode, 0);
    EXPECT_TRUE(run.writeTimes.empty());
    EXPECT_EQ(err, "RegCreateKeyEx failed(0xce): SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{" +
                       std::string(202, 'A') + "}_is1\n");
    EXPECT_EQ(ListTree(StoreRoot()), before);  // nothing written under a cut name
}

}  // namespace
}  // namespace pexon::quillet::test
