// pro.dct as it may come from disk: any length, any bytes. Loading must take only the 30
// slots, keep every text read within its field, and store back what it loaded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "profiles/MacroKeys.h"
#include "profiles/ProfileStore.h"

using namespace pexon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ProfileList list = ProfilesFromFileImage(std::span<const uint8_t>(data, size));
    if (list.size() > kProfileSlots) std::abort();
    for (const auto& p : list) {
        if (p->profileId == 0) std::abort();
        if (ProfileName(*p).size() >= kProfileNameUnits) std::abort();
        if (LinkedProgram(*p).size() >= kLinkedProgramUnits) std::abort();
        IsMacroAssigned(*p, p->kb.keys[0].dwMacroId);
    }

    // Storing what was loaded gives a full file whose slots hold the same records.
    // One buffer for every run: a fresh 876 KiB one per input would cost more than the rest.
    static std::vector<uint8_t> image(kProfileFileSize);
    FillFileImageOfProfiles(list, std::span<uint8_t, kProfileFileSize>(image.data(), kProfileFileSize));
    const ProfileList again = ProfilesFromFileImage(image);
    if (again.size() != list.size()) std::abort();
    for (size_t i = 0; i < list.size(); ++i) {
        if (std::memcmp(again[i].get(), list[i].get(), sizeof(Profile)) != 0) std::abort();
    }
    return 0;
}
