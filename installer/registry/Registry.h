// The system registry as Quillet uses it: create or open a key, set and read typed values,
// close the key. Every operation returns a Windows error code (ERROR_SUCCESS on success).
#pragma once

#include "installer/registry/RegistryTypes.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pexon::quillet {

class Registry {
public:
    virtual ~Registry() = default;

    // Opens `subKey` under `root` for reading and writing, creating it and any missing parent
    // first, as RegCreateKeyExW does with REG_OPTION_NON_VOLATILE and KEY_ALL_ACCESS. On
    // success `hKey` holds a handle that the caller passes to CloseKey. Refused with
    // ERROR_ACCESS_DENIED where the caller may not write the key.
    virtual LSTATUS CreateKey(RegRoot root, std::u16string_view subKey, RegKeyHandle& hKey) = 0;

    // Opens an existing key for reading; ERROR_FILE_NOT_FOUND when there is none.
    virtual LSTATUS OpenKey(RegRoot root, std::u16string_view subKey, RegKeyHandle& hKey) = 0;

    // Creates or replaces the value `name` ("" is the key's default value). A reader sees the
    // old value or the new one, never a mixture.
    virtual LSTATUS SetValue(RegKeyHandle hKey, std::u16string_view name, DWORD type,
                             std::span<const std::uint8_t> data) = 0;

    // Reads the value `name`; ERROR_FILE_NOT_FOUND when there is none.
    virtual LSTATUS QueryValue(RegKeyHandle hKey, std::u16string_view name, DWORD& type,
                               std::vector<std::uint8_t>& data) = 0;

    // Releases the handle; ERROR_INVALID_HANDLE for one that is not open.
    virtual LSTATUS CloseKey(RegKeyHandle hKey) = 0;
};

// Key paths are at most 259 characters, as the program's key buffers hold.
inline constexpr std::size_t kMaxKeyPathLength = 259;

// Whether `subKey` may name a key: ERROR_FILENAME_EXCED_RANGE past kMaxKeyPathLength (a
// longer path is refused, never cut into the path of another key); ERROR_INVALID_PARAMETER
// for an empty path, an empty component (leading, trailing or doubled '\'), a component "."
// or "..", or a control character.
LSTATUS CheckKeyPath(std::u16string_view subKey);

// The components of a key path between its '\' separators.
std::vector<std::u16string_view> SplitKeyPath(std::u16string_view subKey);

}  // namespace pexon::quillet
