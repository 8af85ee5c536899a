// The keyboard's key matrix (own codes of the 132 keys, the two Fn tables) and the macro
// buffers its macro keys point at, built from one profile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "device/keyboard/KbReports.h"
#include "macro/MacroList.h"
#include "profiles/Profile.h"
#include "profiles/edits/KeyboardMacroArea.h"

namespace pexon {

struct KbMatrixBuild {
    KbKeyMatrix matrix{};
    std::array<uint8_t, kKbMacroAreaBytes> macros{};
    int macroKeys = 0;    // keys that were given a macro buffer
    int lastBuffer = 0;   // highest buffer number written, 0 = none
};

struct KbMatrixInput {
    const ProfileKeyboard* kb = nullptr;
    // The catalogue's keys: matrix index and Fn slot of key i (132 entries).
    std::span<const KeyEntry> catalogueKeys;
    MacroList* macros = nullptr;     // buffer numbers are handed out here and cleared at the end
    bool isFirstProfile = false;     // the profile being applied is the first of the list
    uint32_t profileId = 0;          // for the log
    size_t macroBufferSize = 0;      // bytes of one device macro buffer
    int macroSlots = 0;              // buffer numbers the program may hand out
};

// Builds the matrix and macro area. Macro buffers are handed out to the keys, then the
// gesture keys, then the keys' Fn-layer functions (in the Fn combination table); a macro used
// by several of them takes one buffer. Macro buffers never reach past the 4096-byte area: a
// key whose macro finds no buffer is left without one and logged. Fn slots outside 0..47 are
// refused (logged) and the key keeps its own code.
KbMatrixBuild FillMatrix(const KbMatrixInput& in);

// The number of 1024-byte macro pages that hold every buffer written.
size_t MacroPagesOf(const KbMatrixBuild& build, size_t macroBufferSize);

}  // namespace pexon
