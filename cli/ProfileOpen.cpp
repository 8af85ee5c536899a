/*
 * Wraps the profile store's opening, profile lookup and saving for commands, printing each failure
 * on standard error; OpenProfiles stores through StoreProfiles, which writes the profiles before
 * the current id.
 */
#include "cli/ProfileOpen.h"

#include <cstdio>

#include "profiles/ProfileStore.h"

namespace pexon::cli {

bool OpenProfiles(CProfileStore& store) {
    // A fresh (or damaged) folder got its first profiles: keep them.
    return !store.OpenAtStartUp() || StoreProfiles(store);
}

Profile* ChosenProfile(const CProfileStore& store, std::optional<uint32_t> id) {
    Profile* profile = id ? store.FindById(*id) : store.Current();
    // An unknown id and a missing current profile get different messages, the first pointing to
    // pexonctl profiles list.
    if (profile == nullptr && id) std::fprintf(stderr, "pexonctl: no profile with id %u (pexonctl profiles list)\n", *id);
    if (profile == nullptr && !id) std::fputs("pexonctl: there is no current profile\n", stderr);
    return profile;
}

bool StoreProfiles(const CProfileStore& store) {
    if (const StoreResult saved = store.SaveProfiles(); !saved) {
        std::fprintf(stderr, "pexonctl: cannot store the profiles in %s: %s\n", store.ProfileFilePath().c_str(),
                     saved.Cause().c_str());
        return false;
    }
    // Reached only after the profiles were stored, so a failed profile write leaves the current-id
    // file untouched.
    if (const StoreResult written = store.WriteCurrentId(); !written) {
        std::fprintf(stderr, "pexonctl: cannot store the current profile's id in %s: %s\n",
                     store.CurrentIdFilePath().c_str(), written.Cause().c_str());
        return false;
    }
    return true;
}

}  // namespace pexon::cli
