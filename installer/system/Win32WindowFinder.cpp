#include "installer/system/Win32WindowFinder.h"

#include <string>

#include <windows.h>  // last: its macros must not reach our own headers

namespace pexon::quillet {

bool Win32WindowFinder::FindWindowOfClass(std::u16string_view className) const {
    const std::wstring wide(className.begin(), className.end());
    return ::FindWindowW(wide.c_str(), nullptr) != nullptr;
}

}  // namespace pexon::quillet
