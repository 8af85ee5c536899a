// Language files: encoding detection, conversion, the XML reader, our well-formedness checks,
// the key look-up and the reference decoder.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/HtmlEntities.h"
#include "app/TextKeys.h"
#include "app/TextTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    pexon::TextTable table;
    const pexon::TextLoadResult result = table.LoadFromBytes(bytes);
    // A document that loads nothing leaves every text empty.
    if (result.status != pexon::TextLoadStatus::Loaded)
        for (const std::string& key : pexon::TextKeys())
            if (!table.Get(key).empty()) __builtin_trap();
    (void)pexon::DecodeCharacterReferences(bytes);
    return 0;
}
