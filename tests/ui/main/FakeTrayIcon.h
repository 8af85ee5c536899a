// A notification-area icon for tests: the desktop's side is a few fields. The tray can be
// there or not (and appear later), balloons are kept, and a click, a double click or a menu
// item can be made as the user would.
#pragma once

#include "ui/main/TrayIcon.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace pexon::test {

class CFakeTrayIcon final : public CTrayIcon {
public:
    explicit CFakeTrayIcon(bool bTrayPresent = true) : m_bTrayPresent(bTrayPresent) {}

    // What the desktop shows.
    struct Shown {
        QString tip, showText, exitText;
    };
    std::vector<Shown> shown;  // one entry per time the icon was shown
    std::vector<std::pair<QString, QString>> balloons;
    bool bWatching = false;

    bool IsTrayAvailable() const override { return m_bTrayPresent; }

    // A notification area comes (true) or goes (false); a waiting icon notices it at once.
    void SetTrayPresent(bool bPresent) {
        m_bTrayPresent = bPresent;
        if (bPresent && bWatching) TrayAppeared();
    }
    // The user's clicks on the icon, and a menu item chosen (only an icon on show has them).
    void Click() { Activated(); }
    void DoubleClick() { Activated(); }
    void ChooseMenuItem(std::uintptr_t nCommand) { MenuChosen(nCommand); }

protected:
    bool ShowIcon(const QIcon&, const QString& tip, const QString& showText, const QString& exitText) override {
        if (!m_bTrayPresent) return false;
        shown.push_back({tip, showText, exitText});
        return true;
    }
    void HideIcon() override {}
    void ShowBalloon(const QString& title, const QString& text) override { balloons.emplace_back(title, text); }
    void WatchForTray(bool bWatch) override { bWatching = bWatch; }

private:
    bool m_bTrayPresent;
};

}  // namespace pexon::test
