/*
 * Builds and switches the mouse pages. Create makes the mark picture, the button page and one page
 * per tab, each placed right under its tab and cut from the shared main background, then hides the
 * tab pages. SelectTab shows one page and pushes the later tab buttons below it, and FollowSensor
 * rebuilds the sensor-dependent parts when the catalogue's sensor changes. The tab rectangles and
 * the sensor pointer are remembered from Create so later calls can reuse and compare them.
 */
#include "ui/main/MousePages.h"

#include "ui/controls/PngBtn.h"
#include "ui/controls/Skin.h"
#include "ui/pages/buttons/KeyMarkDlg.h"
#include "ui/pages/buttons/KeyMsDlg.h"
#include "ui/pages/dpi/DpiDlg.h"
#include "ui/pages/lighting/LedMsDlg.h"
#include "ui/pages/system/RateDlg.h"
#include "ui/pages/system/SysDlg.h"

namespace pexon {
namespace {

// Tabs after the selected one keep the gap they have between each other.
constexpr int kTabGap = MainLayout::kTabPitch - MainLayout::kTabHeight;

}  // namespace

void CMousePages::Create(const MainLayout& layout) {
    m_tabRects = layout.tabs;
    m_pSensor = gVar.pSensorCfg;
    // The pages are as wide as the tab image, and each stands right under its tab.
    const int nPageWidth = CSkin::Instance().Image(u"header_nr.png").width();
    // QRect::bottom() is the last row inside the tab, so adding 1 puts the page on the row just
    // below it.
    const auto under = [this](int nTab) { return QPoint(m_tabRects[std::size_t(nTab)].left(), m_tabRects[std::size_t(nTab)].bottom() + 1); };

    // The picture first: the button page lights its marks.
    const QPoint pictureAt(gVar.ptMsMarkDlg.x, gVar.ptMsMarkDlg.y);
    const QSize pictureSize = CSkin::Instance().MouseImage(u"mouse_nr.png").size();
    m_pPicture = new CKeyMarkDlg(&m_window);
    // The picture's background is the slice of the main background under it, sized from the mouse
    // image.
    m_pPicture->Create(pictureAt, CSkin::CutBackground(m_background, QRect(pictureAt, pictureSize)));
    m_pButtons = new CKeyMsDlg(&m_window, m_host);
    m_pButtons->Create(layout.mousePageArea, m_background);
    m_pButtons->SetMarkDlg(m_pPicture);

    m_pDpi = new CDpiDlg(m_host, &m_window);
    m_pDpi->SetPageWidth(nPageWidth);
    // The page's size is needed before its background slice can be cut, so Layout runs before
    // SetBackground.
    const QRect dpiRect = m_pDpi->Layout();
    m_pDpi->SetBackground(m_background, dpiRect.translated(under(kDpiTab)));
    m_pDpi->Create();
    m_pDpi->move(under(kDpiTab));
    m_tabPages[kDpiTab] = m_pDpi;

    auto* pLighting = new CLedMsDlg_8832Std(m_host, &m_window);
    // Unlike the other pages, the lighting page takes its fixed size from kLedPageWidth and
    // kLedPageHeight.
    pLighting->SetBackground(m_background, QRect(under(kLightingTab), QSize(kLedPageWidth, kLedPageHeight)));
    pLighting->Create();
    pLighting->SetPicture(m_pPicture);
    pLighting->move(under(kLightingTab));
    m_tabPages[kLightingTab] = pLighting;

    auto* pSystem = new CSysDlg(m_host, &m_window);
    pSystem->Create(nPageWidth);
    pSystem->move(under(kSystemTab));
    pSystem->SetPopBackground(m_background, under(kSystemTab));
    m_tabPages[kSystemTab] = pSystem;

    auto* pRate = new CRateDlg(m_host, &m_window);
    pRate->Create(nPageWidth);
    pRate->move(under(kRateTab));
    pRate->SetPopBackground(m_background, under(kRateTab));
    m_tabPages[kRateTab] = pRate;
    // Every tab page starts hidden until SelectTab shows one.
    HideTabPages();
}

std::vector<CSettingsPage*> CMousePages::Pages() const {
    std::vector<CSettingsPage*> pages{m_pButtons};
    for (CSettingsPage* pPage : m_tabPages) {
        if (pPage) pages.push_back(pPage);
    }
    return pages;
}

void CMousePages::HideTabPages() {
    for (CSettingsPage* pPage : m_tabPages) {
        if (pPage) pPage->hide();
    }
}

void CMousePages::SelectTab(int nTab, const std::array<CPngBtn*, MainLayout::kTabCount>& tabs) {
    // An out-of-range tab is ignored and the selection stays.
    if (nTab < 0 || nTab >= MainLayout::kTabCount) return;
    m_nTab = nTab;
    CSettingsPage* pShown = m_tabPages[std::size_t(nTab)];
    // A tab without a page leaves the tabs where they are.
    int nNextTop = pShown ? m_tabRects[std::size_t(nTab)].bottom() + 1 + pShown->height() + kTabGap : 0;
    for (int i = 0; i < MainLayout::kTabCount; ++i) {
        CPngBtn* pTab = tabs[std::size_t(i)];
        if (!pTab) continue;
        pTab->SetTicked(i == nTab);
        // Tabs up to the selected one go back to their rest places.
        if (i <= nTab || !pShown) {
            pTab->move(m_tabRects[std::size_t(i)].topLeft());
        } else {
            pTab->move(m_tabRects[std::size_t(i)].left(), nNextTop);
            nNextTop += MainLayout::kTabPitch;
        }
    }
    for (CSettingsPage* pPage : m_tabPages) {
        if (pPage) pPage->setVisible(pPage == pShown);
    }
}

void CMousePages::ShowDeviceLevel(int nLevel) {
    if (m_pDpi) m_pDpi->MarkCurrentLevel(nLevel);
}

void CMousePages::FollowSensor(const MainLayout& layout) {
    // Recorded first, so SensorChanged is false from here on.
    m_pSensor = gVar.pSensorCfg;
    if (m_pButtons) m_pButtons->SetPageRect(layout.mousePageArea, m_background);
    if (!m_pDpi) return;
    // The DPI page takes the new sensor's steps and levels, and its background its new size.
    m_pDpi->InitForSensor();
    m_pDpi->SetBackground(m_background, m_pDpi->geometry());
}

}  // namespace pexon
