// CComboBtn: a CPngBtn that opens a skinned drop-down list of named values. Up to four item
// lists are kept (a page switches between them, e.g. per sensor); one is in use. Choosing an
// item selects it and sends WM_COMMAND (control id, notification 0, the button's handle) to
// the parent; pages store GetSelectedValue().
#pragma once

#include "ui/controls/PngBtn.h"

#include <QPoint>
#include <QRect>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pexon {

class CComboBtn : public CPngBtn {
    Q_OBJECT

public:
    static constexpr int kLists = 4;
    static constexpr int kItemsPerList = 15;
    static constexpr int kNameChars = 19;
    static constexpr int kDropItemHeight = 25;

    struct Item {
        std::uint32_t nValue = 0;
        std::u16string name;
    };

    explicit CComboBtn(QWidget* pParent = nullptr);
    ~CComboBtn() override;

    // Appends to list nList (0..3); names are cut to 19 characters. 0 for a list above 3 or
    // a full list.
    int AddItem(int nList, std::u16string_view name, std::uint32_t nValue);
    // How many items a list takes (kItemsPerList unless a page needs more: the keyboard has
    // up to 17 effects, and one the list cannot hold could never be chosen).
    void SetItemLimit(int nItems) { m_nItemLimit = std::max(nItems, 0); }
    void ClearItems(int nList);
    const std::vector<Item>& Items(int nList) const;
    // The list the drop-down shows and selection works on; clears the selection.
    void SetCurList(int nList);
    int GetCurList() const { return m_nCurList; }
    // Bit i hides item i of the list in use from the drop-down.
    void SetHiddenMask(std::uint32_t nMask) { m_nHiddenMask = nMask; }
    std::uint32_t GetHiddenMask() const { return m_nHiddenMask; }
    // 0: the button's width − 4.
    void SetDropWidth(int nWidth) { m_nDropWidth = nWidth; }

    // i < 0 clears the selection and the text; else item i of the list in use. 0 when there
    // is no such item (nothing changes).
    int SelectByIndex(int nIndex);
    // The first item of the list in use with that value; 0 when none (nothing changes).
    int SelectByValue(std::uint32_t nValue);
    int GetSelectedIndex() const { return m_nSelIndex; }
    // -1 (all bits) while nothing is selected.
    std::uint32_t GetSelectedValue() const { return m_nSelValue; }

    // The visible items of the list in use, as the drop-down shows them.
    std::vector<Item> VisibleItems() const;
    // Where the drop-down's top-left corner goes for a button at btnScreen with nCount items
    // on a screen whose usable area ends at nScreenBottom: below the button, or above it when
    // it would not fit below.
    static QPoint DropDownPos(const QRect& btnScreen, int nCount, int nScreenBottom);

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;

private:
    void OpenDropDown();

    std::array<std::vector<Item>, kLists> m_lists;
    int m_nCurList = 0;
    int m_nItemLimit = kItemsPerList;
    std::uint32_t m_nHiddenMask = 0;
    int m_nDropWidth = 0;
    int m_nSelIndex = -1;
    std::uint32_t m_nSelValue = 0xFFFFFFFF;
};

}  // namespace pexon
