// The exports of libskinmenu.so. The library lives in the program's window thread: it is
// called from click handlers and answers through the send-message function the program
// hands it.
#include "ui/controls/skinmenu/SkinMenuApi.h"
#include "ui/controls/skinmenu/SkinMenuPopup.h"

#include <QApplication>
#include <QPointer>
#include <QString>

#include <algorithm>
#include <atomic>
#include <string_view>

// Builds the exported C entry points on top of CMenuPopup. CreateSkinmenu closes the popup held in
// gOpenMenu, turns the caller's flat item array into a two-level entry list, loads the eight
// bitmaps into a MenuLook and shows a new popup. That popup's choice callback forwards the chosen
// value to the owner through the function stored by SkinmenuSetHost, so choices are dropped until
// a non-null function has been stored. DestroySkinmenu closes whatever popup is open, and the two
// remaining exports do nothing.
#define SKINMENU_EXPORT extern "C" __attribute__((visibility("default")))

namespace skinmenu {
namespace {

// Read when an item is chosen, not when the menu opens, so a host function stored after a menu was
// shown still receives that menu's choice.
std::atomic<SkinMenuSendFn> gSend{nullptr};
// A QPointer turns null once the popup it points to is destroyed, so the checks on it never reach
// a deleted widget.
QPointer<CMenuPopup> gOpenMenu;

// A null or unreadable path yields a null image, which the popup's painting skips, leaving only
// the background colour for that state.
QImage LoadBitmap(const char* pszPath) {
    if (!pszPath) {
        return {};
    }
    QImage image(QString::fromUtf8(pszPath));
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QString TextOf(const SkinMenuItem& item) {
    // Never read past the record, even when the caller forgot the terminating zero.
    std::u16string_view text(item.szText, std::size(item.szText));
    // find gives npos when there is no zero, so the cap of 39 applies: a full 40-unit record
    // without a terminator yields its first 39 units.
    text = text.substr(0, std::min(text.find(u'\0'), std::size_t(kSkinMenuMaxText)));
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// Top-level items in their order, each with the sub-items that name it as parent.
std::vector<MenuEntry> BuildEntries(const SkinMenuItem* pItems, int nItems) {
    std::vector<MenuEntry> entries;
    // Maps an array index to its entry's index, -1 for items that are not top-level; the marked
    // bit is masked off before every comparison.
    std::vector<int> topIndex(std::size_t(nItems), -1);
    for (int i = 0; i < nItems; ++i) {
        if ((pItems[i].nParent & ~kSkinMenuMarked) == kSkinMenuTopLevel) {
            topIndex[std::size_t(i)] = int(entries.size());
            entries.push_back({pItems[i].nValue, TextOf(pItems[i]), {}, (pItems[i].nParent & kSkinMenuMarked) != 0});
        }
    }
    // A second pass, so a sub-item may come before its parent in the array. Example: 0 A (top), 1
    // B (parent 2), 2 C (top) give entries A and C, with B under C.
    for (int i = 0; i < nItems; ++i) {
        const std::uint32_t nParent = pItems[i].nParent & ~kSkinMenuMarked;
        if (nParent == kSkinMenuTopLevel) {
            continue;
        }
        // A sub-item whose parent is not a top-level item of this array has nowhere to go.
        if (nParent < std::uint32_t(nItems) && topIndex[nParent] >= 0) {
            entries[std::size_t(topIndex[nParent])].children.push_back(
                {pItems[i].nValue, TextOf(pItems[i]), {}, (pItems[i].nParent & kSkinMenuMarked) != 0});
        }
    }
    return entries;
}

}  // namespace
}  // namespace skinmenu

SKINMENU_EXPORT int CreateSkinmenu(SkinMenuWindow hOwner, int nItemHeight, int nWidth,
                                   const SkinMenuPoint* pPos, std::uint32_t clrNormal,
                                   std::uint32_t clrOver, std::uint32_t clrDown,
                                   const char* pszBmpNormal, const char* pszBmpOver,
                                   const char* pszBmpDown, const char* pszBmpDisabled,
                                   const char* pszSubNormal, const char* pszSubOver,
                                   const char* pszSubDown, const char* pszSubDisabled, int nTag,
                                   const std::uint32_t* pBkColor, const SkinMenuItem* pItems,
                                   int nItems) {
    using namespace skinmenu;
    // These early returns close nothing, so a menu already open stays open.
    if (!QApplication::instance() || !pItems || nItems <= 0 || nWidth <= 0) {
        return 0;
    }
    if (gOpenMenu) {
        gOpenMenu->close();
    }
    nItems = std::min(nItems, kSkinMenuMaxItems);
    std::vector<MenuEntry> entries = BuildEntries(pItems, nItems);
    // Reached when every item is a sub-item without a valid parent; the previous menu has been
    // closed by then.
    if (entries.empty()) {
        return 0;
    }
    MenuLook look;
    look.top = {LoadBitmap(pszBmpNormal), LoadBitmap(pszBmpOver), LoadBitmap(pszBmpDown),
                LoadBitmap(pszBmpDisabled)};
    look.sub = {LoadBitmap(pszSubNormal), LoadBitmap(pszSubOver), LoadBitmap(pszSubDown),
                LoadBitmap(pszSubDisabled)};
    // The caller's height if positive, else the normal top-level bitmap's height, else 25.
    look.nItemHeight = nItemHeight > 0 ? nItemHeight
                       : look.top[0].height() > 0 ? look.top[0].height()
                                                  : 25;
    look.nWidth = nWidth;
    look.textColors = {clrNormal, clrOver, clrDown};
    look.nBkColor = pBkColor ? *pBkColor : 0x323232;

    // Owner and tag are captured by value, because this call returns long before any item is
    // chosen.
    auto onChosen = [hOwner, nTag](std::uint32_t nValue) {
        if (const SkinMenuSendFn pSend = gSend.load()) {
            pSend(hOwner, kSkinMenuCommand, nValue, nTag);
        }
    };
    auto* pMenu = new CMenuPopup(std::move(look), std::move(entries), onChosen);  // deletes itself on close
    pMenu->move(pPos ? QPoint(pPos->x, pPos->y) : QPoint(0, 0));
    gOpenMenu = pMenu;
    pMenu->show();
    return 1;
}

SKINMENU_EXPORT void DestroySkinmenu(SkinMenuWindow) {
    if (skinmenu::gOpenMenu) {
        skinmenu::gOpenMenu->close();
    }
}

SKINMENU_EXPORT int DllPreTranslateMessage(const void*) { return 0; }

SKINMENU_EXPORT void SetGdiInit(int) {}

SKINMENU_EXPORT void SkinmenuSetHost(SkinMenuSendFn pSend) { skinmenu::gSend.store(pSend); }
