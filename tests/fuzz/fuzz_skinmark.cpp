// Skin identity marks: any bytes must either give a title or be refused, never read outside
// the mark.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "app/SkinMark.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const pexon::SkinMarkDecode mark = pexon::DecodeSkinMark(std::span<const uint8_t>(data, size));
    if (mark.ok && mark.title.size() > static_cast<size_t>(pexon::kSkinMarkMaxSize)) std::abort();
    if (mark.ok) {
        // A title holds only the non-zero one-byte characters a mark can carry.
        for (char16_t c : mark.title)
            if (c == 0 || c > 0xFF) std::abort();
    }
    return 0;
}
