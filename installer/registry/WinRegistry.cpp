/*
 * Passes each Registry call straight to the Win32 registry functions, with the handle holding the
 * HKEY's bits and names copied from char16_t to wchar_t. Key paths longer than kMaxKeyPathLength
 * are refused before any call; otherwise the Windows status is returned unchanged.
 */
#include "installer/registry/WinRegistry.h"

#include <string>

#include <windows.h>  // last: its macros of our constants' names must come after them

namespace pexon::quillet {
namespace {

// Every RegRoot gives HKEY_LOCAL_MACHINE, which is the enum's only member.
HKEY RootKey(RegRoot) {
    return HKEY_LOCAL_MACHINE;
}

HKEY ToHkey(RegKeyHandle hKey) {
    return reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(hKey));
}

RegKeyHandle FromHkey(HKEY hKey) {
    return static_cast<RegKeyHandle>(reinterpret_cast<std::uintptr_t>(hKey));
}

// Copies each UTF-16 code unit into a wchar_t, which on Windows is the same 16-bit unit.
std::wstring Wide(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}

}  // namespace

LSTATUS WinRegistry::CreateKey(RegRoot root, std::u16string_view subKey, RegKeyHandle& hKey) {
    // Only the length is checked here; the other path rules are left to the Windows registry.
    if (subKey.size() > kMaxKeyPathLength) return ERROR_FILENAME_EXCED_RANGE;
    HKEY hNew = nullptr;
    const LSTATUS status = ::RegCreateKeyExW(RootKey(root), Wide(subKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                             KEY_ALL_ACCESS, nullptr, &hNew, nullptr);
    if (status == ERROR_SUCCESS) hKey = FromHkey(hNew);
    return status;
}

LSTATUS WinRegistry::OpenKey(RegRoot root, std::u16string_view subKey, RegKeyHandle& hKey) {
    if (subKey.size() > kMaxKeyPathLength) return ERROR_FILENAME_EXCED_RANGE;
    HKEY hOpen = nullptr;
    const LSTATUS status = ::RegOpenKeyExW(RootKey(root), Wide(subKey).c_str(), 0, KEY_READ, &hOpen);
    if (status == ERROR_SUCCESS) hKey = FromHkey(hOpen);
    return status;
}

LSTATUS WinRegistry::SetValue(RegKeyHandle hKey, std::u16string_view name, DWORD type,
                              std::span<const std::uint8_t> data) {
    // RegSetValueExW takes the size as a 32-bit DWORD, so larger data is refused rather than cut
    // short.
    if (data.size() > 0xFFFFFFFFu) return ERROR_INVALID_PARAMETER;
    return ::RegSetValueExW(ToHkey(hKey), Wide(name).c_str(), 0, type, data.data(), static_cast<::DWORD>(data.size()));
}

LSTATUS WinRegistry::QueryValue(RegKeyHandle hKey, std::u16string_view name, DWORD& type,
                                std::vector<std::uint8_t>& data) {
    const std::wstring wideName = Wide(name);
    ::DWORD dwType = 0;
    ::DWORD cbData = 0;
    // The first call passes no buffer and only learns the size in cbData.
    LSTATUS status = ::RegQueryValueExW(ToHkey(hKey), wideName.c_str(), nullptr, &dwType, nullptr, &cbData);
    // The value may grow between the two calls; ask again until it fits.
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        // After ERROR_MORE_DATA, cbData already holds the larger size, so the buffer is resized
        // and the read is tried again.
        data.resize(cbData);
        status = ::RegQueryValueExW(ToHkey(hKey), wideName.c_str(), nullptr, &dwType, data.data(), &cbData);
        if (status == ERROR_SUCCESS) {
            // Shrinks to the size actually written, which can be smaller than the buffer.
            data.resize(cbData);
            type = dwType;
            return ERROR_SUCCESS;
        }
    }
    return status;
}

LSTATUS WinRegistry::CloseKey(RegKeyHandle hKey) {
    return ::RegCloseKey(ToHkey(hKey));
}

}  // namespace pexon::quillet
