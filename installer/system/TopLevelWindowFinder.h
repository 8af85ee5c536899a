// Whether a top-level window of a given class exists, the one question Quillet asks about the
// installer's windows.
#pragma once

#include <string_view>

namespace pexon::quillet {

class TopLevelWindowFinder {
public:
    virtual ~TopLevelWindowFinder() = default;
    // True while at least one top-level window of the class exists. Class names compare
    // ignoring the case of ASCII letters, as window classes do on Windows.
    virtual bool FindWindowOfClass(std::u16string_view className) const = 0;
};

}  // namespace pexon::quillet
