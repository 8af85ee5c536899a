// The window-layer half of the single-instance guard: the first instance listens on a local
// socket beside its lock file; a second start connects and hands it one activation, the
// message the notification icon sends on a double click (WM_TRAYICON, lParam 515).
#pragma once

#include "platform/SingleInstance.h"

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <functional>
#include <string_view>

class QLocalServer;
class QLocalSocket;

namespace pexon {

// What travels over the socket: three little-endian 32-bit words, message, wParam, lParam.
inline constexpr int kActivationBytes = 12;
inline constexpr std::intptr_t kActivationLParam = 515;  // a left-button double click

class CSingleInstance final : public QObject {
    Q_OBJECT

public:
    // Receives an activation in the first instance (on the window thread).
    using ActivationHandler = std::function<void(std::uint32_t msg, std::uintptr_t wParam,
                                                 std::intptr_t lParam)>;

    explicit CSingleInstance(QObject* pParent = nullptr);
    ~CSingleInstance() override;

    // Takes the lock of `mutexName`; the first instance starts listening. Failed means no
    // guard could be set up at all (no private runtime folder): the program then runs
    // unguarded rather than not at all.
    InstanceLockResult Start(std::u16string_view mutexName);
    // The second instance: hands WM_TRAYICON/515 to the first. False when nobody listens.
    bool NotifyRunning();
    void SetActivationHandler(ActivationHandler handler) { m_handler = std::move(handler); }
    // Stops listening and gives the lock back.
    void Stop();

    bool IsListening() const;

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* pSocket);

    CInstanceLock m_lock;
    QLocalServer* m_pServer = nullptr;  // owned by this object as its Qt child
    ActivationHandler m_handler;
};

}  // namespace pexon
