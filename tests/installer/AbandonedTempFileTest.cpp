// The file-backed registry after writers were killed mid-write: values stay whole, and the
// temporary files the killed writers left are removed, while a write still in progress and
// anything that is not such a file are left alone.
#include "QuilletTestSupport.h"

#include "installer/registry/FileRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace pexon::quillet::test {
namespace {

// A forked process that runs `body` until it is killed; body may signal readiness through the
// descriptor it is given.
class KillableChild {
public:
    template <typename Body>
    explicit KillableChild(Body body) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        std::fflush(stdout);
        std::fflush(stderr);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            body(ready[1]);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        m_readyFd = ready[0];
    }
    ~KillableChild() {
        Kill();
        if (m_readyFd >= 0) ::close(m_readyFd);
    }
    KillableChild(const KillableChild&) = delete;
    KillableChild& operator=(const KillableChild&) = delete;

    // Waits for the byte the body writes once it is ready.
    bool WaitReady() {
        char c = 0;
        return m_pid > 0 && ::read(m_readyFd, &c, 1) == 1;
    }
    // SIGKILL, as a crash or a killed installer would end it, and waits until it is gone.
    void Kill() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_readyFd = -1;
};

void SignalReady(int fd) {
    const char c = 'r';
    (void)!::write(fd, &c, 1);
}

// A child that does what a writer of the store does up to the moment it is stopped: creates its
// temporary file, locks it and has written part of a value.
void HoldHalfWrittenTempFile(const fs::path& file, int readyFd) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) return;
    const char half[] = "QRV1\x04\x00\x00\x00";
    (void)!::write(fd, half, sizeof half - 1);
    SignalReady(readyFd);
}

class QuilletAbandonedTempFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(m_store.CreateKey(RegRoot::LocalMachine, u"SOFTWARE\\Vexa", m_hKey), ERROR_SUCCESS);
        ASSERT_EQ(Write(0x11), ERROR_SUCCESS);
    }
    void TearDown() override { m_store.CloseKey(m_hKey); }

    fs::path KeyFolder() const { return m_temp.Path() / "HKEY_LOCAL_MACHINE" / "SOFTWARE" / "Vexa"; }

    LSTATUS Write(std::uint8_t fill, std::size_t nSize = 4) {
        return m_store.SetValue(m_hKey, u"Data", nSize == 4 ? REG_DWORD : REG_BINARY,
                                std::vector<std::uint8_t>(nSize, fill));
    }

    std::vector<std::string> TempFiles() const {
        std::vector<std::string> names = ListTree(KeyFolder());
        std::erase_if(names, [](const std::string& name) { return !name.starts_with("%~"); });
        return names;
    }

    TempFolder m_temp;
    FileRegistry m_store{m_temp.Path()};
    RegKeyHandle m_hKey = RegKeyHandle::Invalid;
};

TEST_F(QuilletAbandonedTempFileTest, WhatKilledWritersLeftIsRemovedByTheNextWrite) {
    {
        KillableChild writer([&](int readyFd) { HoldHalfWrittenTempFile(KeyFolder() / "%~Kx81qZ", readyFd); });
        ASSERT_TRUE(writer.WaitReady());
        writer.Kill();
    }
    // One of an older writer that never locked its file, whole this time.
    {
        std::ofstream(KeyFolder() / "%~o2Hd9A", std::ios::binary) << "QRV1";
    }
    ASSERT_EQ(TempFiles(), (std::vector<std::string>{"%~Kx81qZ", "%~o2Hd9A"}));

    // The leftovers never count as values or keys...
    FileRegistry fresh(m_temp.Path());
    RegKeyHandle hKey = RegKeyHandle::Invalid;
    ASSERT_EQ(fresh.OpenKey(RegRoot::LocalMachine, u"SOFTWARE\\Vexa", hKey), ERROR_SUCCESS);
    DWORD type = REG_NONE;
    std::vector<std::uint8_t> data;
    ASSERT_EQ(fresh.QueryValue(hKey, u"Data", type, data), ERROR_SUCCESS);
    EXPECT_EQ(data, std::vector<std::uint8_t>(4, 0x11));
    RegKeyHandle hSub = RegKeyHandle::Invalid;
    EXPECT_EQ(fresh.OpenKey(RegRoot::LocalMachine, u"SOFTWARE\\Vexa\\%~Kx81qZ", hSub), ERROR_FILE_NOT_FOUND);
    fresh.CloseKey(hKey);

    // ...and the next write in their key removes them.
    ASSERT_EQ(Write(0x22), ERROR_SUCCESS);
    EXPECT_EQ(ListTree(KeyFolder()), std::vector<std::string>{"%=Data"});
}

TEST_F(QuilletAbandonedTempFileTest, AWriteInProgressIsLeftAloneUntilItsWriterIsGone) {
    KillableChild writer([&](int readyFd) { HoldHalfWrittenTempFile(KeyFolder() / "%~Lv7pQe", readyFd); });
    ASSERT_TRUE(writer.WaitReady());

    ASSERT_EQ(Write(0x22), ERROR_SUCCESS);
    EXPECT_EQ(TempFiles(), std::vector<std::string>{"%~Lv7pQe"});

    writer.Kill();
    ASSERT_EQ(Write(0x33), ERROR_SUCCESS);
    EXPECT_EQ(TempFiles(), std::vector<std::string>{});
}

TEST_F(QuilletAbandonedTempFileTest, LinksAndFoldersNamedLikeTemporaryFilesAreLeftAlone) {
    const fs::path outside = m_temp.Path() / "outside.txt";
    {
        std::ofstream(outside) << "not the store's";
    }
    fs::create_symlink(outside, KeyFolder() / "%~link00");
    fs::create_directory(KeyFolder() / "%~dir000");

    ASSERT_EQ(Write(0x22), ERROR_SUCCESS);
    EXPECT_TRUE(fs::is_symlink(KeyFolder() / "%~link00"));
    EXPECT_TRUE(fs::is_directory(KeyFolder() / "%~dir000"));
    EXPECT_EQ(ReadFileText(outside), "not the store's");
}

TEST_F(QuilletAbandonedTempFileTest, WritersKilledAtRandomMomentsLeaveAWholeValueAndNothingStray) {
    // Large values, so that many kills land in the middle of a write.
    constexpr std::size_t kSize = 256 * 1024;
    ASSERT_EQ(Write(0xA0, kSize), ERROR_SUCCESS);
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> delayUs(0, 6000);
    int nRuns = 0;
    int nLeftovers = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (nRuns < 60 && std::chrono::steady_clock::now() < deadline) {
        ++nRuns;
        {
            KillableChild writer([&](int readyFd) {
                SignalReady(readyFd);
                for (std::uint8_t fill = 0xB0;; fill = fill == 0xB0 ? 0xC0 : 0xB0) Write(fill, kSize);
            });
            ASSERT_TRUE(writer.WaitReady());
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
            writer.Kill();
        }
        nLeftovers += static_cast<int>(TempFiles().size());

        // Read through a fresh store: what is on disk, not what this process remembers.
        FileRegistry fresh(m_temp.Path());
        RegKeyHandle hKey = RegKeyHandle::Invalid;
        ASSERT_EQ(fresh.OpenKey(RegRoot::LocalMachine, u"SOFTWARE\\Vexa", hKey), ERROR_SUCCESS);
        DWORD type = REG_NONE;
        std::vector<std::uint8_t> data;
        ASSERT_EQ(fresh.QueryValue(hKey, u"Data", type, data), ERROR_SUCCESS) << "run " << nRuns;
        fresh.CloseKey(hKey);
        EXPECT_EQ(type, REG_BINARY);
        ASSERT_EQ(data.size(), kSize) << "run " << nRuns;
        const bool bWhole = std::all_of(data.begin(), data.end(), [&](std::uint8_t b) { return b == data[0]; });
        EXPECT_TRUE(bWhole && (data[0] == 0xA0 || data[0] == 0xB0 || data[0] == 0xC0)) << "run " << nRuns;
    }
    RecordProperty("killed_writers", nRuns);
    RecordProperty("temporary_files_left_by_them", nLeftovers);

    ASSERT_EQ(Write(0x22), ERROR_SUCCESS);
    EXPECT_EQ(ListTree(KeyFolder()), std::vector<std::string>{"%=Data"});
}

}  // namespace
}  // namespace pexon::quillet::test
