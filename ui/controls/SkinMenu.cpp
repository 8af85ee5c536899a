/*
 * Loads a skinned-menu shared library at run time with dlopen, resolves its five entry points into
 * one global record, prepares the eight menu bitmap paths once, and then forwards popup requests
 * to the library. gLib is replaced only after every export has resolved, so a failed load leaves
 * it empty, and ShowSkinmenu and CloseSkinmenu then return without acting. UnloadSkinmenu flushes
 * deferred deletions through the Qt event system before it closes the library.
 */
#include "ui/controls/SkinMenu.h"

#include "app/Log.h"
#include "catalogue/GlobalVars.h"
#include "ui/controls/Skin.h"
#include "ui/controls/skinmenu/SkinMenuApi.h"

#include <QCoreApplication>
#include <QEvent>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace pexon {

namespace {

struct SkinmenuLibrary {
    void* hModule = nullptr;
    PFN_CreateSkinmenu pCreate = nullptr;
    PFN_DestroySkinmenu pDestroy = nullptr;
    PFN_DllPreTranslateMessage pPreTranslate = nullptr;
    PFN_SetGdiInit pSetGdiInit = nullptr;
    PFN_SkinmenuSetHost pSetHost = nullptr;
    // Built once, right after loading: top-level normal, over, pressed, disabled, then the
    // same four for sub-menus.
    std::array<std::string, 8> bitmaps;
};

SkinmenuLibrary gLib;

template <typename Fn>
Fn Resolve(void* hModule, const char* pszName) {
    return reinterpret_cast<Fn>(dlsym(hModule, pszName));
}

// Handed to the library through SkinmenuSetHost so it can deliver messages to the owner window.
std::intptr_t SendToOwner(SkinMenuWindow hOwner, std::uint32_t msg, std::uintptr_t wParam,
                          std::intptr_t lParam) {
    return SendMessage(HWND{hOwner}, msg, wParam, lParam);
}

}  // namespace

bool LoadSkinmenu() {
    const char* pszOverride = std::getenv("PEXON_SKINMENU");
    // An empty PEXON_SKINMENU counts as unset.
    if (pszOverride && *pszOverride) {
        return LoadSkinmenu(std::filesystem::path(pszOverride));
    }
    return LoadSkinmenu(gVar.ProgramFolder / "libskinmenu.so");
}

bool LoadSkinmenu(const std::filesystem::path& library) {
    // Any library already loaded is closed first, so a reload does not keep two handles.
    UnloadSkinmenu();
    // RTLD_NOW binds all of the library's symbols at load, so unresolved dependencies fail here
    // rather than while a menu is showing.
    void* hModule = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!hModule) {
        LogWrite("Skinmenu not loaded: %s", dlerror());
        return false;
    }
    SkinmenuLibrary lib;
    lib.hModule = hModule;
    lib.pCreate = Resolve<PFN_CreateSkinmenu>(hModule, "CreateSkinmenu");
    lib.pDestroy = Resolve<PFN_DestroySkinmenu>(hModule, "DestroySkinmenu");
    lib.pPreTranslate = Resolve<PFN_DllPreTranslateMessage>(hModule, "DllPreTranslateMessage");
    lib.pSetGdiInit = Resolve<PFN_SetGdiInit>(hModule, "SetGdiInit");
    lib.pSetHost = Resolve<PFN_SkinmenuSetHost>(hModule, "SkinmenuSetHost");
    if (!lib.pCreate || !lib.pDestroy || !lib.pPreTranslate || !lib.pSetGdiInit || !lib.pSetHost) {
        // A library without all its entry points is no library at all.
        LogWrite("Skinmenu lacks an export");
        dlclose(hModule);
        return false;
    }
    // Pressed items reuse the over bitmap and disabled items the normal one, for top-level menus
    // and sub-menus alike.
    const char16_t* names[8] = {u"menu_nr.bmp",    u"menu_ov.bmp",    u"menu_ov.bmp",
                                u"menu_nr.bmp",    u"menusub_nr.bmp", u"menusub_ov.bmp",
                                u"menusub_ov.bmp", u"menusub_nr.bmp"};
    for (std::size_t i = 0; i < lib.bitmaps.size(); ++i) {
        // Kept as std::string, so the c_str pointers passed to CreateSkinmenu stay valid for as
        // long as gLib holds them.
        lib.bitmaps[i] = CSkin::Instance().Path(names[i]).string();
    }
    lib.pSetHost(&SendToOwner);
    gLib = std::move(lib);
    return true;
}

void UnloadSkinmenu() {
    if (!gLib.hModule) {
        return;
    }
    // No popup of the library may outlive its code.
    gLib.pDestroy(0);
    // A closed popup is deleted later; its code must still be there then.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The host callback is withdrawn before the code that would call it is unmapped.
    gLib.pSetHost(nullptr);
    dlclose(gLib.hModule);
    // Reset to an empty record, which is the state IsSkinmenuLoaded tests for.
    gLib = SkinmenuLibrary{};
}

bool IsSkinmenuLoaded() { return gLib.hModule != nullptr; }

std::vector<SkinMenuItem> BuildSkinmenuItems(const std::vector<MenuItem>& items) {
    std::vector<SkinMenuItem> records;
    records.reserve(std::min<std::size_t>(items.size(), kSkinMenuMaxItems));
    for (const MenuItem& item : items) {
        // Items past kSkinMenuMaxItems are dropped; the items kept stay in their order.
        if (records.size() == std::size_t(kSkinMenuMaxItems)) {
            break;
        }
        // Value-initialised, so every character of szText after the copied text is zero.
        SkinMenuItem record{};
        // The marked flag is ORed into nParent, so the parent index and the flag travel in one
        // field.
        record.nParent = item.nParent | (item.bMarked ? kSkinMenuMarked : 0u);
        record.nValue = item.nValue;
        const std::size_t nLength = std::min<std::size_t>(item.text.size(), kSkinMenuMaxText);
        std::copy_n(item.text.data(), nLength, record.szText);
        records.push_back(record);
    }
    return records;
}

int ShowSkinmenu(HWND hOwner, int nItemHeight, int nWidth, QPoint screenPos, ColorRef clrNormal,
                 ColorRef clrOver, ColorRef clrDown, int nTag,
                 const std::vector<MenuItem>& items) {
    if (!gLib.hModule) {
        return 0;
    }
    // records and nBkColor are locals, valid for the duration of this call.
    const std::vector<SkinMenuItem> records = BuildSkinmenuItems(items);
    const SkinMenuPoint pos{screenPos.x(), screenPos.y()};
    const std::uint32_t nBkColor = kMenuBkColor;
    const auto& b = gLib.bitmaps;
    return gLib.pCreate(hOwner.value, nItemHeight, nWidth, &pos, clrNormal, clrOver, clrDown,
                        b[0].c_str(), b[1].c_str(), b[2].c_str(), b[3].c_str(), b[4].c_str(),
                        b[5].c_str(), b[6].c_str(), b[7].c_str(), nTag, &nBkColor,
                        records.data(), int(records.size()));
}

void CloseSkinmenu(HWND hWnd) {
    if (gLib.hModule) {
        gLib.pDestroy(hWnd.value);
    }
}

}  // namespace pexon
