// CExitRequests: the requests from outside to end the program, turned into one call on the
// window thread. They are the signals a user's session and tools send to end a program
// (SIGTERM at logout or from `kill`, SIGINT from Ctrl+C in a terminal, SIGHUP when that
// terminal goes away) and the session manager's own end of the session (which reaches the
// program as a quit request). The main window answers with its exit command, so the program
// ends the way the user's Exit ends it: icon removed, devices let go, workers stopped.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace pexon {

class CExitRequests final : public QObject {
    Q_OBJECT

public:
    // Installs the signal handlers (the previous ones come back at destruction) and watches
    // the application's quit requests; needs the application object. onExitRequest runs on
    // the thread that made this object, once per batch of requests that arrived together.
    // One object at a time: a second one while the first lives throws std::logic_error.
    explicit CExitRequests(std::function<void()> onExitRequest);
    ~CExitRequests() override;
    CExitRequests(const CExitRequests&) = delete;
    CExitRequests& operator=(const CExitRequests&) = delete;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void OnSignalPipeReadable();

    std::function<void()> m_onExitRequest;
    std::unique_ptr<QSocketNotifier> m_pNotifier;
};

}  // namespace pexon
