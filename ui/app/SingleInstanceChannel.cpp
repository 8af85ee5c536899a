#include "ui/app/SingleInstanceChannel.h"

#include "platform/WindowMessageIds.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <array>

namespace pexon {
namespace {

// How long a second start waits for the first to take its activation.
constexpr int kDeliveryTimeoutMs = 2000;

void PutWord(QByteArray& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint32_t GetWord(const QByteArray& bytes, int at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= std::uint32_t(std::uint8_t(bytes[at + i])) << (8 * i);
    return value;
}

}  // namespace

CSingleInstance::CSingleInstance(QObject* pParent) : QObject(pParent) {}

CSingleInstance::~CSingleInstance() { Stop(); }

InstanceLockResult CSingleInstance::Start(std::u16string_view mutexName) {
    const InstanceLockResult result = m_lock.Acquire(mutexName);
    if (result != InstanceLockResult::Acquired || m_pServer) return result;

    const QString path = QString::fromStdString(m_lock.SocketPath().string());
    // We hold the lock, so a socket file left there belongs to an instance that is gone.
    QLocalServer::removeServer(path);
    m_pServer = new QLocalServer(this);
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_pServer, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
    if (!m_pServer->listen(path)) {
        // The guard still holds; only activation by a second start is lost.
        delete m_pServer;
        m_pServer = nullptr;
    }
    return result;
}

bool CSingleInstance::IsListening() const { return m_pServer && m_pServer->isListening(); }

bool CSingleInstance::NotifyRunning() {
    if (m_lock.SocketPath().empty()) return false;
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(m_lock.SocketPath().string()));
    if (!socket.waitForConnected(kDeliveryTimeoutMs)) return false;
    QByteArray bytes;
    PutWord(bytes, WM_TRAYICON);
    PutWord(bytes, 0);
    PutWord(bytes, static_cast<std::uint32_t>(kActivationLParam));
    socket.write(bytes);
    const bool written = socket.waitForBytesWritten(kDeliveryTimeoutMs);
    socket.disconnectFromServer();
    return written;
}

void CSingleInstance::Stop() {
    if (m_pServer) {
        m_pServer->close();
        delete m_pServer;
        m_pServer = nullptr;
    }
    m_lock.Release();
}

void CSingleInstance::OnNewConnection() {
    while (QLocalSocket* pSocket = m_pServer ? m_pServer->nextPendingConnection() : nullptr) {
        connect(pSocket, &QLocalSocket::readyRead, this, [this, pSocket] { OnReadyRead(pSocket); });
        connect(pSocket, &QLocalSocket::disconnected, pSocket, &QObject::deleteLater);
        if (pSocket->bytesAvailable() > 0) OnReadyRead(pSocket);
    }
}

void CSingleInstance::OnReadyRead(QLocalSocket* pSocket) {
    if (pSocket->bytesAvailable() < kActivationBytes) return;
    const QByteArray bytes = pSocket->read(kActivationBytes);
    // One activation per connection; anything else a peer sends is dropped.
    pSocket->disconnectFromServer();
    const std::uint32_t msg = GetWord(bytes, 0);
    const std::uint32_t wParam = GetWord(bytes, 4);
    const std::uint32_t lParam = GetWord(bytes, 8);
    // The socket only ever carries the activation; nothing else may reach the windows.
    if (msg != WM_TRAYICON || wParam != 0 || lParam != kActivationLParam) return;
    if (m_handler) m_handler(msg, wParam, static_cast<std::intptr_t>(lParam));
}

}  // namespace pexon
