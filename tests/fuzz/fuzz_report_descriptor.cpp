// HID report descriptors come from the device (through sysfs): any bytes must give either
// collections with consistent lengths or an error, never a crash or a runaway allocation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "hidport/ReportDescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pexon::hid;
    const ParsedDescriptor parsed = ParseReportDescriptor({data, size});
    if (!parsed.ok() && !parsed.collections.empty()) std::abort();
    for (const CollectionInfo& c : parsed.collections) {
        for (ReportType type : {ReportType::Input, ReportType::Output, ReportType::Feature}) {
            uint32_t largest = 0;
            for (const ReportSize& r : c.Reports(type)) {
                if (r.payloadBytes > 0xFFFE) std::abort();
                if (r.payloadBytes + 1 > largest) largest = r.payloadBytes + 1;
                if (c.PayloadBytes(type, r.reportId) != r.payloadBytes) std::abort();
            }
            const uint32_t length = type == ReportType::Input    ? c.inputLength
                                    : type == ReportType::Output ? c.outputLength
                                                                 : c.featureLength;
            if (length != largest) std::abort();
        }
    }
    return 0;
}
