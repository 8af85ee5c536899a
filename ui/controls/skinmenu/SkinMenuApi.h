// The call contract of the skinned-menu library (libskinmenu.so), which the program loads at
// start-up and through which it shows every drop-down list and popup menu. Plain C types
// only: the library and the program are built separately and meet at these exports.
#pragma once

#include <cstddef>
#include <cstdint>

// One menu item, passed as an array of at most kSkinMenuMaxItems.
struct SkinMenuItem {
    // kSkinMenuTopLevel for an item of the top-level menu; for a sub-menu item, the index in
    // the same array of the top-level item it hangs under.
    std::uint32_t nParent;
    std::uint32_t nValue;     // reported back when the item is chosen
    char16_t szText[40];      // UTF-16, at most 39 characters, zero-terminated
};
static_assert(sizeof(SkinMenuItem) == 88);
static_assert(offsetof(SkinMenuItem, nValue) == 4);
static_assert(offsetof(SkinMenuItem, szText) == 8);

inline constexpr std::uint32_t kSkinMenuTopLevel = 255;
// Or-ed into nParent: the item is the current choice (a drop-down list marks its value).
inline constexpr std::uint32_t kSkinMenuMarked = 0x80000000u;
inline constexpr int kSkinMenuMaxItems = 50;
inline constexpr int kSkinMenuMaxText = 39;
// Sent to the owner window when an item is chosen: wParam = item value, lParam = the tag.
inline constexpr std::uint32_t kSkinMenuCommand = 0x477;

struct SkinMenuPoint {
    std::int32_t x;
    std::int32_t y;
};

// Window handles as the program's handle table hands them out (0 = none).
typedef std::uint64_t SkinMenuWindow;

// How the library reaches the owner window: the program's send-message function, handed
// over right after loading. Without it a chosen item reaches nobody.
typedef std::intptr_t (*SkinMenuSendFn)(SkinMenuWindow hOwner, std::uint32_t msg,
                                        std::uintptr_t wParam, std::intptr_t lParam);

extern "C" {

// Shows a popup menu for hOwner with its top-left corner at *pPos (screen coordinates);
// nItemHeight 0 takes the item bitmap's height. The eight bitmap paths (UTF-8) are the
// normal, over, pressed and disabled item images of the top-level menu, then of sub-menus.
// Any menu still open closes first. Returns 1 when a menu is shown, else 0.
typedef int (*PFN_CreateSkinmenu)(SkinMenuWindow hOwner, int nItemHeight, int nWidth,
                                  const SkinMenuPoint* pPos, std::uint32_t clrNormal,
                                  std::uint32_t clrOver, std::uint32_t clrDown,
                                  const char* pszBmpNormal, const char* pszBmpOver,
                                  const char* pszBmpDown, const char* pszBmpDisabled,
                                  const char* pszSubNormal, const char* pszSubOver,
                                  const char* pszSubDown, const char* pszSubDisabled,
                                  int nTag, const std::uint32_t* pBkColor,
                                  const SkinMenuItem* pItems, int nItems);
// Closes any open popup menu; hWnd is the window whose click handler is running.
typedef void (*PFN_DestroySkinmenu)(SkinMenuWindow hWnd);
// Kept for callers that hand the library their key messages; returns 0 (not taken).
typedef int (*PFN_DllPreTranslateMessage)(const void* pMsg);
// Kept for callers that start the drawing library themselves; nothing to do here.
typedef void (*PFN_SetGdiInit)(int bInit);
typedef void (*PFN_SkinmenuSetHost)(SkinMenuSendFn pSend);

}  // extern "C"
