// The program side of the skinned-menu library: loading it at start-up and showing popup
// menus through it. Without the library (missing file or export) no popup menu appears and
// everything else goes on working; nothing is reported to the user.
#pragma once

#include "platform/Types.h"
#include "platform/WindowMessages.h"
#include "ui/controls/skinmenu/SkinMenuApi.h"

#include <QPoint>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pexon {

inline constexpr std::uint32_t kMenuTopLevel = 255;
inline constexpr ColorRef kMenuBkColor = 0x323232;

// One item of a menu to show; a sub-menu item names the index (in the same list) of the
// top-level item it hangs under. Texts longer than 39 characters are cut.
struct MenuItem {
    std::uint32_t nParent = kMenuTopLevel;
    std::uint32_t nValue = 0;
    std::u16string text;
    bool bMarked = false;  // drawn as the current choice
};

// Loads the library: the file named by PEXON_SKINMENU when that is set, else
// "libskinmenu.so" in the program folder. True when it and all its exports are there.
bool LoadSkinmenu();
bool LoadSkinmenu(const std::filesystem::path& library);
void UnloadSkinmenu();
bool IsSkinmenuLoaded();

// Shows a popup menu for hOwner; the chosen item comes back as WM_MENU_COMMAND (wParam =
// value, lParam = nTag). At most 50 items. 0 when nothing was shown (no library).
int ShowSkinmenu(HWND hOwner, int nItemHeight, int nWidth, QPoint screenPos,
                 ColorRef clrNormal, ColorRef clrOver, ColorRef clrDown, int nTag,
                 const std::vector<MenuItem>& items);
// The item records handed to the library: at most 50, texts cut to 39 characters and
// zero-terminated.
std::vector<SkinMenuItem> BuildSkinmenuItems(const std::vector<MenuItem>& items);

// Closes any open popup menu; click handlers call it first so no popup outlives the click
// that made it obsolete.
void CloseSkinmenu(HWND hWnd);

}  // namespace pexon
