/*
 * Builds the uninstall key path for an application id and writes the fixed estimated size under it
 * through the Registry interface. It gives 1 on success and 0 on failure, and once the key is open
 * it is closed on both paths.
 */
#include "installer/InstalledSize.h"

#include "installer/system/DebugPrint.h"
#include "installer/system/Utf16.h"

#include <array>
#include <cstdint>

namespace pexon::quillet {

std::u16string MakeUninstallKeyPath(std::u16string_view appId) {
    // For appId "{X}" the result is the prefix, then "{X}", then "_is1", with nothing cut off.
    std::u16string path(kUninstallKeyPrefix);
    path += appId;
    path += kUninstallKeySuffix;
    return path;
}

int RecordInstalledSize(Registry& registry, std::u16string_view appId) {
    const std::u16string keyPath = MakeUninstallKeyPath(appId);
    RegKeyHandle hKey = RegKeyHandle::Invalid;
    LSTATUS status = registry.CreateKey(RegRoot::LocalMachine, keyPath, hKey);
    if (status != ERROR_SUCCESS) {
        DebugPrint("RegCreateKeyEx failed(0x%x): %s", static_cast<unsigned>(status), Utf16ToUtf8(keyPath).c_str());
        return 0;
    }
    // A REG_DWORD is stored low byte first, whatever the machine.
    const std::array<std::uint8_t, 4> data = {
        static_cast<std::uint8_t>(kEstimatedSizeKb), static_cast<std::uint8_t>(kEstimatedSizeKb >> 8),
        static_cast<std::uint8_t>(kEstimatedSizeKb >> 16), static_cast<std::uint8_t>(kEstimatedSizeKb >> 24)};
    // 15360 is 0x3C00, so the four bytes are 0x00, 0x3C, 0x00, 0x00.
    status = registry.SetValue(hKey, kEstimatedSizeValueName, REG_DWORD, data);
    if (status != ERROR_SUCCESS) {
        DebugPrint("RegSetValue failed(0x%x)", static_cast<unsigned>(status));
        // The handle was opened, so it is closed on this failure path too.
        registry.CloseKey(hKey);
        return 0;
    }
    registry.CloseKey(hKey);
    return 1;
}

}  // namespace pexon::quillet
