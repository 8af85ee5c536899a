// Quillet's resources: its dialog, the About entry's text and the application icon.
#pragma once

#include "installer/window/Dialog.h"
#include "installer/window/Messages.h"

#include <optional>
#include <string_view>

namespace pexon::quillet {

inline constexpr unsigned IDS_ABOUTBOX = 101;
inline constexpr unsigned IDD_QUILLET_DIALOG = 102;
inline constexpr unsigned IDR_MAINFRAME = 128;
// The About entry's system command; system commands below 0xF000 are the program's own.
inline constexpr UINT IDM_ABOUTBOX = 0x0010;

// The string resource `nId`; nullopt when there is none.
std::optional<std::u16string_view> LoadResourceString(unsigned nId);
// The icon resource `nId`; nullptr when there is none.
HICON LoadResourceIcon(unsigned nId);
// Dialog 102: caption "Quillet", no controls, "MS Shell Dlg" font.
const DialogTemplate& QuilletDialogTemplate();

}  // namespace pexon::quillet
