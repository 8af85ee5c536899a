// Collection filters for OpenHidDevice: the library calls a plain C function, so each report
// length a driver asks for is its own instantiation.
#pragma once

#include <cstdint>

namespace pexon {

template <uint32_t kFeatureLength>
int32_t FeatureLengthFilter(uint32_t, uint32_t, uint32_t, uint32_t featureLength) {
    return featureLength == kFeatureLength ? 1 : 0;
}

template <uint32_t kInputLength>
int32_t InputLengthFilter(uint32_t, uint32_t inputLength, uint32_t, uint32_t) {
    return inputLength == kInputLength ? 1 : 0;
}

// "%p"-style handle values for the log lines that print them with 0x%x.
inline unsigned HandleLogValue(const void* handle) {
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(handle));
}

}  // namespace pexon
