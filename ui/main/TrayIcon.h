// CTrayIcon: the program's icon in the desktop's notification area. The main window adds it
// with its title as tooltip; a click or a double click on it asks the main window to show
// itself (WM_TRAYICON with lParam 515, the same message a second start of the program posts),
// and its menu offers "show" and "exit" as the commands 24576 and 24577. Balloons go through
// the desktop's notification service.
//
// The contract lives here, the desktop's side in the subclasses: CSystemTrayIcon (the real
// one) and a fake for tests.
#pragma once

#include "platform/WindowMessages.h"

#include <QDBusConnection>
#include <QIcon>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace pexon {

// lParam of WM_TRAYICON for a click and a double click alike (a left double click's code).
inline constexpr std::intptr_t kTrayActivateLParam = 515;
// The longest tooltip the icon shows.
inline constexpr int kTrayTipChars = 127;

class CTrayIcon {
public:
    virtual ~CTrayIcon() = default;

    // Shows the icon with the tooltip (cut to 127 characters) and the menu "tc_config",
    // separator, "tc_exit". From then on a click or a double click posts WM_TRAYICON (wParam 0,
    // lParam 515) to hOwner and the menu's items post WM_COMMAND 24576 / 24577 (lParam 0).
    // Returns false when the desktop has no notification area now: the icon then waits for
    // one, shows itself when one appears and calls the tray-appeared handler.
    bool Add(HWND hOwner, const QIcon& icon, const QString& tip);
    // Takes the icon away (and stops waiting for a notification area).
    void Remove();
    // True while the icon is shown.
    bool IsAdded() const { return m_bShown; }
    // Whether the desktop has a notification area at this moment.
    virtual bool IsTrayAvailable() const = 0;
    // A notice with the information icon, through the desktop's notification service; only
    // while the icon is shown (without it nothing is shown).
    void Balloon(const QString& title, const QString& text);
    // Called after an icon that waited for a notification area has been shown in one.
    void SetTrayAppearedHandler(std::function<void()> handler) { m_onTrayAppeared = std::move(handler); }

protected:
    // The desktop's side. ShowIcon returns false when there is no notification area.
    virtual bool ShowIcon(const QIcon& icon, const QString& tip, const QString& showText, const QString& exitText) = 0;
    virtual void HideIcon() = 0;
    virtual void ShowBalloon(const QString& title, const QString& text) = 0;
    // Starts or stops looking out for a notification area; when one is found, the subclass
    // calls TrayAppeared.
    virtual void WatchForTray(bool bWatch) = 0;

    // What the subclasses report.
    void Activated();                         // a click or a double click on the icon
    void MenuChosen(std::uintptr_t nCommand); // ID_TRAY_SHOW or ID_TRAY_EXIT
    void TrayAppeared();

private:
    bool ShowNow();

    HWND m_hOwner;
    QIcon m_icon;
    QString m_tip;
    bool m_bWanted = false;
    bool m_bShown = false;
    std::function<void()> m_onTrayAppeared;
};

// The icon over QSystemTrayIcon: a StatusNotifierItem over D-Bus on KDE, XFCE and GNOME with
// the AppIndicator extension, an XEmbed icon on other X11 panels.
class CSystemTrayIcon final : public QObject, public CTrayIcon {
    Q_OBJECT

public:
    // trayProbe tells whether a notification area exists (QSystemTrayIcon's answer unless a
    // test gives another); notices go to the notification service on `bus`.
    explicit CSystemTrayIcon(std::function<bool()> trayProbe = {},
                             QDBusConnection bus = QDBusConnection::sessionBus());
    ~CSystemTrayIcon() override;

    bool IsTrayAvailable() const override;

    // While an icon waits, the notification area is looked for this often.
    static constexpr int kTrayCheckMs = 3000;
    // One look for a notification area, as the waiting icon's timer makes it.
    void CheckForTray();

    // For a look from outside (tests).
    QSystemTrayIcon& Icon() const { return *m_pIcon; }
    QMenu* ContextMenu() const { return m_pMenu.get(); }
    bool IsWatchingForTray() const { return m_trayCheck.isActive(); }

protected:
    bool ShowIcon(const QIcon& icon, const QString& tip, const QString& showText, const QString& exitText) override;
    void HideIcon() override;
    void ShowBalloon(const QString& title, const QString& text) override;
    void WatchForTray(bool bWatch) override;

private:
    std::function<bool()> m_trayProbe;
    QDBusConnection m_bus;
    std::unique_ptr<QSystemTrayIcon> m_pIcon;
    std::unique_ptr<QMenu> m_pMenu;
    QTimer m_trayCheck;
};

// Sends a notice with the information icon to the desktop's notification service
// (org.freedesktop.Notifications) on `bus`, without waiting; `done` runs later on this thread
// with true when the service took it, false when there is none or it refused.
void SendDesktopNotification(const QDBusConnection& bus, const QString& title, const QString& text,
                             std::function<void(bool bDelivered)> done);

}  // namespace pexon
