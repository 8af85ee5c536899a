// Stand-ins for the language table, the current sensor and the macro library: plain data the
// names are built from.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keys/NameSources.h"

namespace pexon::test {

class TestSources : public FunctionNameSources {
public:
    // Keys without a text here come back as "[key]", so a wrong key shows in the result.
    std::map<std::string, std::u16string, std::less<>> texts;
    std::vector<uint32_t> dpiSteps;  // the current sensor's DPI table; empty = no sensor
    std::map<uint32_t, std::u16string> macros;

    std::u16string Text(std::string_view key) const override {
        if (const auto it = texts.find(key); it != texts.end()) {
            return it->second;
        }
        return u"[" + std::u16string(key.begin(), key.end()) + u"]";
    }
    uint32_t DpiOfCurrentStep(uint32_t step0) const override {
        return step0 < dpiSteps.size() ? dpiSteps[step0] : 0;
    }
    std::optional<std::u16string> MacroName(uint32_t id) const override {
        if (const auto it = macros.find(id); it != macros.end()) {
            return it->second;
        }
        return std::nullopt;
    }
};

}  // namespace pexon::test
