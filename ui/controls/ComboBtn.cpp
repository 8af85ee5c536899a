/*
 * Turns a skinned picture button into a drop-down chooser. Up to kLists item lists are held, one
 * of them in use, and releasing the left button shows the visible items of that list as a skin
 * menu below or above the button. The menu reports the chosen item's value as WM_MENU_COMMAND.
 * SelectByValue looks that value up in the list in use and updates the selection and the button
 * text, and only then is a command sent to the parent. Switching to another list, or clearing the
 * list in use, resets the selection to none.
 */
#include "ui/controls/ComboBtn.h"

#include "ui/controls/SkinMenu.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace pexon {

CComboBtn::CComboBtn(QWidget* pParent) : CPngBtn(pParent) {}

CComboBtn::~CComboBtn() = default;

int CComboBtn::AddItem(int nList, std::u16string_view name, std::uint32_t nValue) {
    if (nList < 0 || nList >= kLists) {
        return 0;
    }
    auto& list = m_lists[std::size_t(nList)];
    // The limit is checked before appending, so a list holds at most m_nItemLimit items; after
    // SetItemLimit(0) every AddItem fails.
    if (list.size() >= std::size_t(m_nItemLimit)) {
        return 0;
    }
    list.push_back({nValue, std::u16string(name.substr(0, kNameChars))});
    return 1;
}

void CComboBtn::ClearItems(int nList) {
    if (nList >= 0 && nList < kLists) {
        m_lists[std::size_t(nList)].clear();
        if (nList == m_nCurList) {
            SelectByIndex(-1);
        }
    }
}

const std::vector<CComboBtn::Item>& CComboBtn::Items(int nList) const {
    // An out-of-range list number yields a shared empty list rather than a reference into m_lists.
    static const std::vector<Item> kNone;
    return nList >= 0 && nList < kLists ? m_lists[std::size_t(nList)] : kNone;
}

void CComboBtn::SetCurList(int nList) {
    if (nList >= 0 && nList < kLists) {
        m_nCurList = nList;
        SelectByIndex(-1);
    }
}

int CComboBtn::SelectByIndex(int nIndex) {
    if (nIndex < 0) {
        m_nSelIndex = -1;
        // The no-selection value, with all bits set, is what GetSelectedValue reports until an
        // item is chosen.
        m_nSelValue = 0xFFFFFFFF;
        SetText(u"", 0);
        return 1;
    }
    const auto& list = m_lists[std::size_t(m_nCurList)];
    if (std::size_t(nIndex) >= list.size()) {
        return 0;
    }
    m_nSelIndex = nIndex;
    // The index counts the items of the whole list in use, hidden ones included, not the positions
    // shown in the drop-down.
    m_nSelValue = list[std::size_t(nIndex)].nValue;
    SetText(list[std::size_t(nIndex)].name, 0);
    return 1;
}

int CComboBtn::SelectByValue(std::uint32_t nValue) {
    const auto& list = m_lists[std::size_t(m_nCurList)];
    const auto it = std::find_if(list.begin(), list.end(),
                                 [nValue](const Item& item) { return item.nValue == nValue; });
    if (it == list.end()) {
        return 0;
    }
    return SelectByIndex(int(it - list.begin()));
}

std::vector<CComboBtn::Item> CComboBtn::VisibleItems() const {
    std::vector<Item> visible;
    const auto& list = m_lists[std::size_t(m_nCurList)];
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Bit i matches item i of the full list: a mask of 0x4 hides item 2 and leaves items 0, 1,
        // 3 and on.
        if (!(m_nHiddenMask & (1u << i))) {
            visible.push_back(list[i]);
        }
    }
    return visible;
}

QPoint CComboBtn::DropDownPos(const QRect& btnScreen, int nCount, int nScreenBottom) {
    // The list is as tall as its items; one that would run off the bottom of the screen opens
    // above the button instead, so no item is out of reach and the button stays visible.
    const int nHeight = kDropItemHeight * nCount;
    // Example: a button at y 500 that is 30 high, with 5 items, needs 125 pixels; 530 + 125 = 655
    // passes a screen bottom of 600, so the list starts at 500 − 125 = 375. The x offset of 2 fits
    // the default drop width of the button's width − 4, leaving 2 pixels on each side.
    const int nBottom = btnScreen.y() + btnScreen.height();
    const int nY = nBottom + nHeight > nScreenBottom ? btnScreen.y() - nHeight : nBottom;
    return {btnScreen.x() + 2, nY};
}

void CComboBtn::OpenDropDown() {
    const std::vector<Item> visible = VisibleItems();
    if (visible.empty()) {
        return;
    }
    const QRect btnScreen(mapToGlobal(QPoint(0, 0)), size());
    const QScreen* pScreen = screen() ? screen() : QGuiApplication::primaryScreen();
    const int nScreenBottom = pScreen ? pScreen->availableGeometry().y() +
                                            pScreen->availableGeometry().height()
                                      : btnScreen.bottom() + kDropItemHeight * int(visible.size()) + 1;
    std::vector<MenuItem> items;
    for (const Item& item : visible) {
        // An item is marked only while something is selected, so an item whose value is 0xFFFFFFFF
        // is not marked when nothing is.
        items.push_back({kMenuTopLevel, item.nValue, item.name,
                         m_nSelIndex >= 0 && item.nValue == m_nSelValue});
    }
    const int nWidth = m_nDropWidth != 0 ? m_nDropWidth : width() - 4;
    const TextColors colors = CSkin::Instance().MenuText();
    ShowSkinmenu(GetSafeHwnd(), kDropItemHeight, nWidth,
                 DropDownPos(btnScreen, int(visible.size()), nScreenBottom), colors.normal,
                 colors.over, colors.down, m_nCurList, items);
}

std::intptr_t CComboBtn::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
    case WM_LBUTTONUP:
        OpenDropDown();
        return 0;
    case WM_LBUTTONDOWN:
    // Press and double-click are taken here so the base button never enters its pressed state; the
    // list opens on release.
    case WM_LBUTTONDBLCLK:
    case WM_ERASEBKGND:
        return 1;
    case WM_MENU_COMMAND:
        // wParam carries the chosen item's value; a value missing from the list in use sends
        // nothing to the parent.
        if (SelectByValue(std::uint32_t(wParam))) {
            SendCommandToParent(0);
        }
        return 0;
    default:
        return CPngBtn::WindowProc(msg, wParam, lParam);
    }
}

}  // namespace pexon
