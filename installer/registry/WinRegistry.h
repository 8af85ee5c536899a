// The Windows registry itself.
#pragma once

#include "installer/registry/Registry.h"

namespace pexon::quillet {

// Holds no state of its own: each handle it returns is an HKEY's value, and CloseKey passes that
// value to RegCloseKey, so any WinRegistry instance can close it.
class WinRegistry final : public Registry {
public:
    LSTATUS CreateKey(RegRoot root, std::u16string_view subKey, RegKeyHandle& hKey) override;
    LSTATUS OpenKey(RegRoot root, std::u16string_view subKey, RegKeyHandle& hKey) override;
    LSTATUS SetValue(RegKeyHandle hKey, std::u16string_view name, DWORD type,
                     std::span<const std::uint8_t> data) override;
    LSTATUS QueryValue(RegKeyHandle hKey, std::u16string_view name, DWORD& type,
                       std::vector<std::uint8_t>& data) override;
    LSTATUS CloseKey(RegKeyHandle hKey) override;
};

}  // namespace pexon::quillet
