// The program's end asked from outside: signals raised in this process (also on another
// thread) and the session manager's quit request reach the one callback on the window thread.
#include "ui/app/ExitRequests.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QWidget>

#include <pthread.h>
#include <signal.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace pexon {
namespace {

class ExitRequestsTest : public ::testing::Test {
protected:
    // Lets the window thread's event loop take what has arrived (a few rounds, as a signal's
    // wake-up and its handling may take one each).
    static void RunEventLoop() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }

    std::vector<QThread*> m_calls;  // the thread of each callback
    std::function<void()> Recorder() {
        return [this] { m_calls.push_back(QThread::currentThread()); };
    }
};

TEST_F(ExitRequestsTest, EachEndSignalBecomesACallOnTheWindowThread) {
    CExitRequests requests(Recorder());
    for (const int nSignal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(nSignal);
        m_calls.clear();
        ASSERT_EQ(::raise(nSignal), 0);  // the process did not end: the signal was taken
        EXPECT_TRUE(m_calls.empty());    // nothing runs inside the signal handler
        RunEventLoop();
        ASSERT_EQ(m_calls.size(), 1u);
        EXPECT_EQ(m_calls[0], QThread::currentThread());
    }
}

TEST_F(ExitRequestsTest, SignalsThatArriveTogetherMakeOneCall) {
    CExitRequests requests(Recorder());
    ::raise(SIGTERM);
    ::raise(SIGTERM);
    ::raise(SIGINT);
    RunEventLoop();
    EXPECT_EQ(m_calls.size(), 1u);
    RunEventLoop();
    EXPECT_EQ(m_calls.size(), 1u);
}

TEST_F(ExitRequestsTest, ASignalTakenByAnotherThreadStillCallsOnTheWindowThread) {
    CExitRequests requests(Recorder());
    std::thread worker([] { ::pthread_kill(::pthread_self(), SIGTERM); });
    worker.join();
    RunEventLoop();
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_EQ(m_calls[0], QThread::currentThread());
}

TEST_F(ExitRequestsTest, TheSessionsQuitRequestBecomesTheCallAndClosesNothingByItself) {
    QWidget window;
    window.show();
    {
        CExitRequests requests(Recorder());
        QEvent quit(QEvent::Quit);  // what the session manager sends when the session ends
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        EXPECT_EQ(m_calls.size(), 1u);
        EXPECT_TRUE(window.isVisible());  // the main window's exit does the closing
    }
    // Other events pass untouched.
    QEvent other(QEvent::User);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &other);
    EXPECT_EQ(m_calls.size(), 1u);
}

int gPreviousHandlerCalls = 0;

TEST_F(ExitRequestsTest, ThePreviousHandlersComeBackAndOnlyOneWatcherAtATime) {
    struct sigaction mine {}, saved {};
    mine.sa_handler = [](int) { ++gPreviousHandlerCalls; };
    sigemptyset(&mine.sa_mask);
    ::sigaction(SIGTERM, &mine, &saved);
    {
        CExitRequests requests(Recorder());
        EXPECT_THROW(CExitRequests second(Recorder()), std::logic_error);
        ::raise(SIGTERM);
        EXPECT_EQ(gPreviousHandlerCalls, 0);
    }
    ::raise(SIGTERM);
    EXPECT_EQ(gPreviousHandlerCalls, 1);
    ::sigaction(SIGTERM, &saved, nullptr);

    // A new watcher works after the first has gone.
    CExitRequests again(Recorder());
    m_calls.clear();
    ::raise(SIGTERM);
    RunEventLoop();
    EXPECT_EQ(m_calls.size(), 1u);
}

}  // namespace
}  // namespace pexon
