// The one thing Quillet records: the product's installed size in its uninstall entry, so that
// the list of installed programs shows a fixed size.
#pragma once

#include "installer/registry/Registry.h"

#include <string>
#include <string_view>

namespace pexon::quillet {

// The installer names its uninstall entries after the application id followed by "_is1".
inline constexpr std::u16string_view kUninstallKeyPrefix = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
inline constexpr std::u16string_view kUninstallKeySuffix = u"_is1";
inline constexpr std::u16string_view kEstimatedSizeValueName = u"EstimatedSize";
// Kilobytes: the list shows 15 MB.
inline constexpr DWORD kEstimatedSizeKb = 15360;

// The uninstall key under HKEY_LOCAL_MACHINE for `appId`, whole: a path too long for the
// registry is refused when the key is created, never cut here into another key's path.
std::u16string MakeUninstallKeyPath(std::u16string_view appId);

// Creates or opens the uninstall key of `appId` and sets "EstimatedSize" to 15360 (REG_DWORD).
// Gives 1 on success; on failure reports the error code through DebugPrint and gives 0.
int RecordInstalledSize(Registry& registry, std::u16string_view appId);

}  // namespace pexon::quillet
