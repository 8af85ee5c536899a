// The single-instance guard over a real lock file and a real local socket.
#include "AppTestFolder.h"

#include "platform/SingleInstance.h"
#include "platform/WindowMessageIds.h"
#include "ui/app/SingleInstanceChannel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace pexon::test {
namespace {

struct Activation {
    std::uint32_t msg = 0;
    std::uintptr_t wParam = 99;
    std::intptr_t lParam = 0;
};

// Lets the event loop run until `done` holds or a generous limit passes (a safety net
// against a hang, not a timing check).
template <typename Done>
void ProcessUntil(Done done) {
    // Each round handles events for up to 20 ms, and the loop gives up after 5000 ms, so a lost
    // activation fails the assertion after it instead of hanging.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

using SingleInstanceTest = AppTestFolder;

TEST_F(SingleInstanceTest, ASecondGuardDeliversTheActivationToTheFirst) {
    CSingleInstance first;
    std::vector<Activation> got;
    first.SetActivationHandler([&](std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
        got.push_back({msg, wParam, lParam});
    });
    ASSERT_EQ(first.Start(u"PEXON_APP_MUTEX"), InstanceLockResult::Acquired);
    EXPECT_TRUE(first.IsListening());

    CSingleInstance second;
    // The first holds the guard, so the second gets AlreadyExists and opens no server; it can only
    // notify.
    ASSERT_EQ(second.Start(u"PEXON_APP_MUTEX"), InstanceLockResult::AlreadyExists);
    EXPECT_FALSE(second.IsListening());
    EXPECT_TRUE(second.NotifyRunning());
    ProcessUntil([&] { return !got.empty(); });
    ASSERT_EQ(got.size(), 1u);
    // The handler receives the triple WM_TRAYICON, 0 and 515, the same message and lParam that
    // StartupTest's CActivationWnd counts.
    EXPECT_EQ(got[0].msg, WM_TRAYICON);
    EXPECT_EQ(got[0].wParam, 0u);
    EXPECT_EQ(got[0].lParam, 515);

    // Another name is another program.
    CSingleInstance other;
    // Locks are held per name, so a different name is acquired while PEXON_APP_MUTEX is still
    // held.
    EXPECT_EQ(other.Start(u"SOME_OTHER_MUTEX"), InstanceLockResult::Acquired);

    // Once the first ends, the next start is the first again and finds its socket free.
    first.Stop();
    // With the first stopped, nothing listens on the socket, so notifying fails. The second never
    // held the lock, so the third acquires it.
    EXPECT_FALSE(second.NotifyRunning());
    CSingleInstance third;
    EXPECT_EQ(third.Start(u"PEXON_APP_MUTEX"), InstanceLockResult::Acquired);
    EXPECT_TRUE(third.IsListening());
}

TEST_F(SingleInstanceTest, APeerSendingAnythingButTheActivationReachesNoWindow) {
    CSingleInstance first;
    int nActivations = 0;
    first.SetActivationHandler([&](std::uint32_t, std::uintptr_t, std::intptr_t) { ++nActivations; });
    ASSERT_EQ(first.Start(u"PEXON_APP_MUTEX"), InstanceLockResult::Acquired);

    // Each byte string is written raw to the first's socket by a plain client, and none of them
    // may reach the handler.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"another message", QByteArray::fromHex("100000000000000003020000")},  // WM_CLOSE
        {"another lParam", QByteArray::fromHex("6c0400000000000001020000")},
        {"a wParam", QByteArray::fromHex("6c0400000100000003020000")},
        {"too short", QByteArray::fromHex("6c04000000000000")},
    };
    for (const auto& c : cases) {
        QLocalSocket peer;
        // The socket lies in the runtime folder as pexon-<name>.sock.
        peer.connectToServer(QString::fromStdString((m_runtime / "pexon-PEXON_APP_MUTEX.sock").string()));
        ASSERT_TRUE(peer.waitForConnected(2000)) << c.name;
        peer.write(c.bytes);
        peer.waitForBytesWritten(2000);
        peer.disconnectFromServer();
        // The real activation after it proves the server was listening all along.
        CSingleInstance second;
        ASSERT_EQ(second.Start(u"PEXON_APP_MUTEX"), InstanceLockResult::AlreadyExists);
        const int nBefore = nActivations;
        ASSERT_TRUE(second.NotifyRunning());
        // Exactly one more call after the raw bytes shows that they produced none and that the bad
        // peer did not stop the server.
        ProcessUntil([&] { return nActivations > nBefore; });
        EXPECT_EQ(nActivations, nBefore + 1) << c.name;
    }
}

TEST_F(SingleInstanceTest, AStaleSocketFileOfAnEndedInstanceIsReplaced) {
    {
        // An empty regular file stands where the socket goes, as an ended instance could leave it;
        // Start must still acquire the guard and listen on that path.
        std::FILE* f = std::fopen((m_runtime / "pexon-PEXON_APP_MUTEX.sock").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    CSingleInstance first;
    ASSERT_EQ(first.Start(u"PEXON_APP_MUTEX"), InstanceLockResult::Acquired);
    EXPECT_TRUE(first.IsListening());
}

TEST(MutexNameTest, AnEmptyTextGivesTheDefaultName) {
    // An empty text maps to the default name, and any other text is used unchanged.
    EXPECT_EQ(MutexName(u""), u"PEXON_BRIVON_MUTEX");
    EXPECT_EQ(MutexName(u"PEXON_APP_MUTEX"), u"PEXON_APP_MUTEX");
}

TEST(MutexNameTest, TheFileNameCannotLeaveTheRuntimeFolder) {
    const struct {
        std::u16string_view name;
        std::string stem;
    } cases[] = {
        {u"PEXON_APP_MUTEX", "PEXON_APP_MUTEX"},
        {u"../../etc/passwd", "______etc_passwd"},
        {u".hidden", "_hidden"},
        {u"Global\\Name with blanks", "Global_Name_with_blanks"},
        {u"\u00e9t\u00e9", "_t_"},
        {u"", "PEXON_BRIVON_MUTEX"},
    };
    // Each character outside the kept set becomes one underscore: "../../" gives six, a leading
    // dot one, the backslash and both blanks one each, and each accented letter one. No stem can
    // therefore hold a separator or start with a dot.
    for (const auto& c : cases) EXPECT_EQ(InstanceFileStem(c.name), c.stem);
}

TEST_F(SingleInstanceTest, TheLockFileLiesInTheRuntimeFolderAndIsPrivate) {
    CInstanceLock lock;
    // Even a name with "../" gives a lock file directly in the runtime folder, readable and
    // writable by its owner only.
    ASSERT_EQ(lock.Acquire(u"../escape"), InstanceLockResult::Acquired);
    EXPECT_EQ(lock.LockPath().parent_path(), m_runtime);
    struct stat st {};
    ASSERT_EQ(::stat(lock.LockPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SingleInstanceTest, WithoutARuntimeFolderAPrivateOneIsMadeInTmp) {
    ::unsetenv("XDG_RUNTIME_DIR");
    const fs::path folder = InstanceRuntimeFolder();
    ASSERT_FALSE(folder.empty());
    struct stat st {};
    // lstat checks the entry itself, so a symbolic link would not pass for the folder. The folder
    // must belong to this user and grant no rights to group or others.
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ::getuid());
    EXPECT_EQ(st.st_mode & 0077, 0u);
    // A relative value is no runtime folder either.
    ::setenv("XDG_RUNTIME_DIR", "relative/run", 1);
    // A relative XDG_RUNTIME_DIR is ignored like an unset one and yields the same folder.
    EXPECT_EQ(InstanceRuntimeFolder(), folder);
}

}  // namespace
}  // namespace pexon::test
