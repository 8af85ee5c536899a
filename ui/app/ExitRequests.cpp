#include "ui/app/ExitRequests.h"

#include "app/Log.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace pexon {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A signal may arrive on any thread, at any point; its handler only writes the signal's number
// into this pipe, and the window thread reads it when its event loop next runs.
int gSignalPipe[2] = {-1, -1};
struct sigaction gPreviousActions[std::size(kEndSignals)];
bool gInstalled = false;

void OnEndSignal(int nSignal) {
    const int savedErrno = errno;
    const char byte = static_cast<char>(nSignal);
    // Non-blocking: when the pipe is full, enough requests are waiting already.
    [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

CExitRequests::CExitRequests(std::function<void()> onExitRequest) : m_onExitRequest(std::move(onExitRequest)) {
    if (gInstalled) throw std::logic_error("the exit requests are watched already");
    if (::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        // Without the pipe the signals keep their default effect (the program ends at once).
        LogWrite("Exit signals: pipe err=%d", errno);
    } else {
        gInstalled = true;
        struct sigaction action {};
        action.sa_handler = OnEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (size_t i = 0; i < std::size(kEndSignals); ++i) ::sigaction(kEndSignals[i], &action, &gPreviousActions[i]);
        m_pNotifier = std::make_unique<QSocketNotifier>(gSignalPipe[0], QSocketNotifier::Read);
        connect(m_pNotifier.get(), &QSocketNotifier::activated, this, &CExitRequests::OnSignalPipeReadable);
    }
    QCoreApplication::instance()->installEventFilter(this);
}

CExitRequests::~CExitRequests() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
    if (!gInstalled) return;
    for (size_t i = 0; i < std::size(kEndSignals); ++i) ::sigaction(kEndSignals[i], &gPreviousActions[i], nullptr);
    m_pNotifier.reset();
    ::close(gSignalPipe[0]);
    ::close(gSignalPipe[1]);
    gSignalPipe[0] = gSignalPipe[1] = -1;
    gInstalled = false;
}

void CExitRequests::OnSignalPipeReadable() {
    char bytes[64];
    ssize_t n = 0;
    int nSignal = 0;
    while ((n = ::read(gSignalPipe[0], bytes, sizeof bytes)) > 0) nSignal = bytes[n - 1];
    if (nSignal == 0) return;
    LogWrite("Exit requested by signal %d", nSignal);
    m_onExitRequest();
}

bool CExitRequests::eventFilter(QObject* pWatched, QEvent* pEvent) {
    // The session manager ends the session by sending the application a quit request. Left
    // alone, the application would close the visible windows and end every event loop,
    // cutting the main window's exit short (and missing it when it is hidden in the
    // notification area); the main window's own exit does the whole job instead.
    if (pEvent->type() == QEvent::Quit && pWatched == QCoreApplication::instance()) {
        LogWrite("Exit requested by the session");
        m_onExitRequest();
        return true;
    }
    return QObject::eventFilter(pWatched, pEvent);
}

}  // namespace pexon
