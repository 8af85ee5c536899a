// The mouse's windows on the main window: the pages under the four mouse tabs (DPI, lighting,
// system, rate) and the button page with the mouse picture. A tab's page shows right under
// its tab and the later tabs follow below the page; each page's background is the part of the
// main background it covers, so the pages sit where they were cut from.
#pragma once

#include <QImage>
#include <QRect>

#include <array>
#include <vector>

#include "catalogue/GlobalVars.h"
#include "ui/main/MainLayout.h"

class QWidget;

namespace pexon {

class CDpiDlg;
class CKeyMarkDlg;
class CKeyMsDlg;
class CPageHost;
class CPngBtn;
class CSettingsPage;

class CMousePages {
public:
    static constexpr int kDpiTab = 0;
    static constexpr int kLightingTab = 1;
    static constexpr int kSystemTab = 2;
    static constexpr int kRateTab = 3;

    CMousePages(QWidget& window, CPageHost& host, const QImage& background) : m_window(window), m_host(host), m_background(background) {}

    // Makes the button page, the mouse picture and the tab pages (hidden) for the layout.
    void Create(const MainLayout& layout);
    // Every page (the button page, then the tab pages), for loading and storing the profile.
    std::vector<CSettingsPage*> Pages() const;
    // The mouse picture beside the button page, shown and hidden with the mouse's pages.
    CKeyMarkDlg* Picture() const { return m_pPicture; }
    CKeyMsDlg* ButtonPage() const { return m_pButtons; }

    // Tab nTab's page shows under it and the later tabs move below the page; the other
    // pages hide.
    void SelectTab(int nTab, const std::array<CPngBtn*, MainLayout::kTabCount>& tabs);
    int SelectedTab() const { return m_nTab; }
    void HideTabPages();

    // The mouse reported (or start-up read) its active DPI level.
    void ShowDeviceLevel(int nLevel);
    // Whether the catalogue's current sensor is another than the one the pages were made for.
    bool SensorChanged() const { return gVar.pSensorCfg != m_pSensor; }
    // Rebuilds what depends on the sensor (the button list's height, the DPI page's levels and
    // steps) for the layout worked out for the new one.
    void FollowSensor(const MainLayout& layout);

    CDpiDlg* Dpi() const { return m_pDpi; }
    CSettingsPage* TabPage(int nTab) const { return m_tabPages[std::size_t(nTab)]; }

private:
    QWidget& m_window;
    CPageHost& m_host;
    const QImage& m_background;
    std::array<QRect, MainLayout::kTabCount> m_tabRects{};
    std::array<CSettingsPage*, MainLayout::kTabCount> m_tabPages{};  // children of the window
    CDpiDlg* m_pDpi = nullptr;
    CKeyMarkDlg* m_pPicture = nullptr;
    CKeyMsDlg* m_pButtons = nullptr;
    int m_nTab = 0;
    const SensorCfg* m_pSensor = nullptr;
};

}  // namespace pexon
