/*
 * Keeps the program's notification-area icon. CTrayIcon holds the owner window, the icon and the
 * tip, and shows them through the ShowIcon, HideIcon, ShowBalloon and WatchForTray hooks. It turns
 * clicks and menu choices into messages posted to the owner. CSystemTrayIcon fills those hooks
 * with QSystemTrayIcon. While no tray exists, it polls its probe on a timer until TrayAppeared can
 * show the icon. Balloons go to the desktop's notification service over D-Bus first, and the icon
 * shows its own message when that fails.
 */
#include "ui/main/TrayIcon.h"

#include "app/Log.h"
#include "app/TextTable.h"
#include "platform/WindowMessageIds.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QVariantMap>

namespace pexon {
namespace {

QString TextOf(const char* key) { return QString::fromStdU16String(Text(key)); }

}  // namespace

// The tip is cut to kTrayTipChars. m_bWanted lets a later TrayAppeared show the icon, so a false
// return means the icon waits while the tray is polled.
bool CTrayIcon::Add(HWND hOwner, const QIcon& icon, const QString& tip) {
    m_hOwner = hOwner;
    m_icon = icon;
    m_tip = tip.left(kTrayTipChars);
    m_bWanted = true;
    if (ShowNow()) return true;
    LogWrite("No notification area: the icon waits for one");
    WatchForTray(true);
    return false;
}

void CTrayIcon::Remove() {
    WatchForTray(false);
    // Only a shown icon is hidden, but every flag is reset, so a pending poll can no longer add
    // the icon after Remove.
    if (m_bShown) HideIcon();
    m_bShown = false;
    m_bWanted = false;
    m_hOwner = kNoWindow;
}

void CTrayIcon::Balloon(const QString& title, const QString& text) {
    if (m_bShown) ShowBalloon(title, text);
}

// m_bShown follows the hook's result, so Balloon, Activated and MenuChosen stay silent while
// ShowIcon reports no tray.
bool CTrayIcon::ShowNow() {
    m_bShown = ShowIcon(m_icon, m_tip, TextOf("tc_config"), TextOf("tc_exit"));
    return m_bShown;
}

void CTrayIcon::Activated() {
    // The owner gets WM_TRAYICON with kTrayActivateLParam as its lParam, through its own message
    // queue.
    if (m_bShown) PostMessage(m_hOwner, WM_TRAYICON, 0, kTrayActivateLParam);
}

void CTrayIcon::MenuChosen(std::uintptr_t nCommand) {
    if (m_bShown) PostMessage(m_hOwner, WM_COMMAND, nCommand, 0);
}

void CTrayIcon::TrayAppeared() {
    // Runs on each poll tick. It does nothing after Remove or once shown, and a failed ShowNow
    // leaves the polling running for the next tick.
    if (!m_bWanted || m_bShown || !ShowNow()) return;
    WatchForTray(false);
    LogWrite("Notification area found: icon added");
    if (m_onTrayAppeared) m_onTrayAppeared();
}

// An empty probe falls back to Qt's own tray check; tests pass their own probe and bus.
CSystemTrayIcon::CSystemTrayIcon(std::function<bool()> trayProbe, QDBusConnection bus)
    : m_trayProbe(trayProbe ? std::move(trayProbe) : [] { return QSystemTrayIcon::isSystemTrayAvailable(); }),
      m_bus(std::move(bus)),
      m_pIcon(std::make_unique<QSystemTrayIcon>()) {
    connect(m_pIcon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // The menu opens by itself on the context click; a middle click means nothing.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) Activated();
    });
    // Only configured here; WatchForTray starts and stops it.
    m_trayCheck.setInterval(kTrayCheckMs);
    connect(&m_trayCheck, &QTimer::timeout, this, &CSystemTrayIcon::CheckForTray);
}

CSystemTrayIcon::~CSystemTrayIcon() = default;

bool CSystemTrayIcon::IsTrayAvailable() const { return m_trayProbe(); }

void CSystemTrayIcon::CheckForTray() {
    if (IsTrayAvailable()) TrayAppeared();
}

bool CSystemTrayIcon::ShowIcon(const QIcon& icon, const QString& tip, const QString& showText,
                               const QString& exitText) {
    if (!IsTrayAvailable()) return false;
    // A new menu is built on each show. Replacing m_pMenu after setContextMenu frees the old menu
    // only once the icon points at the new one.
    auto pMenu = std::make_unique<QMenu>();
    connect(pMenu->addAction(showText), &QAction::triggered, this, [this] { MenuChosen(ID_TRAY_SHOW); });
    pMenu->addSeparator();
    connect(pMenu->addAction(exitText), &QAction::triggered, this, [this] { MenuChosen(ID_TRAY_EXIT); });
    m_pIcon->setContextMenu(pMenu.get());
    m_pMenu = std::move(pMenu);
    m_pIcon->setIcon(icon);
    m_pIcon->setToolTip(tip);
    m_pIcon->show();
    return true;
}

void CSystemTrayIcon::HideIcon() { m_pIcon->hide(); }

void CSystemTrayIcon::ShowBalloon(const QString& title, const QString& text) {
    // Where the desktop has no notification service, the icon shows the notice itself.
    SendDesktopNotification(m_bus, title, text, [self = QPointer<CSystemTrayIcon>(this), title, text](bool bDelivered) {
        if (!bDelivered && self && self->m_pIcon->isVisible()) {
            self->m_pIcon->showMessage(title, text, QSystemTrayIcon::Information);
        }
    });
}

void CSystemTrayIcon::WatchForTray(bool bWatch) {
    if (bWatch) {
        m_trayCheck.start();
    } else {
        m_trayCheck.stop();
    }
}

void SendDesktopNotification(const QDBusConnection& bus, const QString& title, const QString& text,
                             std::function<void(bool bDelivered)> done) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("pexon"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the
    // server's own).
    call << TextOf("tc_title") << 0u << QStringLiteral("dialog-information") << title << text << QStringList()
         << hints << -1;
    if (!bus.isConnected()) {
        // No session bus: say so once the caller's own work is done, as a reply would.
        QTimer::singleShot(0, [done = std::move(done)] { done(false); });
        return;
    }
    // The watcher deletes itself after its finished handler; an error reply is logged and counts
    // as not delivered.
    auto* pWatcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(pWatcher, &QDBusPendingCallWatcher::finished, pWatcher,
                     [done = std::move(done)](QDBusPendingCallWatcher* pFinished) {
                         const QDBusPendingReply<uint> reply = *pFinished;
                         if (reply.isError()) {
                             LogWrite("Notification not shown: %s", reply.error().message().toUtf8().constData());
                         }
                         done(!reply.isError());
                         pFinished->deleteLater();
                     });
}

}  // namespace pexon
