// What became of one change to a profile. Every change the pages, pexonctl or a later
// front end make goes through one function of profiles/edits/, checked against the
// catalogue; a refused change leaves the profile exactly as it was and says why in the
// program's own words, so the window and the command line tell the user the same.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "profiles/ApplyFlags.h"
#include "profiles/ProfileDefaults.h"

namespace pexon {

struct EditResult {
    // Why nothing changed; empty when the profile holds the change.
    std::u16string refusal;
    // The device block the change lives in, none for the name and the linked program.
    std::optional<ProfileBlock> block;
    // What an apply must write for it (APPLY_* flags; 0: nothing).
    uint32_t applyFlags = 0;
    // False when the profile already held the value: nothing to store or apply.
    bool bChanged = true;

    explicit operator bool() const { return refusal.empty(); }

    static EditResult Refused(std::u16string why) { return {std::move(why), std::nullopt, 0, false}; }
    static EditResult Stored(std::optional<ProfileBlock> block, uint32_t flags, bool bChanged = true) {
        return {{}, block, flags, bChanged};
    }
};

}  // namespace pexon
