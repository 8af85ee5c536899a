// Top-level window look-up through the Windows API.
#pragma once

#include "installer/system/TopLevelWindowFinder.h"

namespace pexon::quillet {

class Win32WindowFinder final : public TopLevelWindowFinder {
public:
    bool FindWindowOfClass(std::u16string_view className) const override;
};

}  // namespace pexon::quillet
