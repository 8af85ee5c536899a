/*
 * Parses a HID report descriptor item by item into its top-level collections, each with its usage
 * and the payload size of every report id per type. Global items update a state that Push and Pop
 * save and restore. Local Usage items collect until the next main item. Input, Output and Feature
 * items add bits to the per-id totals of the open top-level collection, and Finish turns those
 * totals into byte sizes when it closes. Malformed input yields a ParsedDescriptor carrying only
 * an error text with the item's offset.
 */
#include "hidport/ReportDescriptor.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace pexon::hid {

namespace {

// Item prefixes: bits 1..0 the data size code, 3..2 the type, 7..4 the tag.
enum ItemType : uint8_t { kMain = 0, kGlobal = 1, kLocal = 2, kReserved = 3 };
enum MainTag : uint8_t { kInput = 0x8, kOutput = 0x9, kCollection = 0xA, kFeature = 0xB, kEndCollection = 0xC };
enum GlobalTag : uint8_t { kUsagePage = 0x0, kReportSize = 0x7, kReportId = 0x8, kReportCount = 0x9, kPush = 0xA, kPop = 0xB };
enum LocalTag : uint8_t { kUsage = 0x0 };
constexpr uint8_t kLongItemPrefix = 0xFE;

// Windows keeps report lengths in 16 bits, id byte included.
constexpr uint64_t kMaxPayloadBits = uint64_t{0xFFFE} * 8;
// Deep enough for any real descriptor, small enough that a hostile one cannot grow it.
constexpr size_t kMaxPushDepth = 32;

struct Globals {
    uint32_t usagePage = 0;
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint32_t reportId = 0;
};

using ReportKey = std::pair<ReportType, uint8_t>;

struct OpenCollection {
    CollectionInfo info;
    std::map<ReportKey, uint64_t> bits;
};

// Rounds each total up to whole bytes (12 bits give 2) and sets each type's length to its largest
// payload plus the id byte. Entries come in map order: by type, then by id.
void Finish(OpenCollection& open) {
    CollectionInfo& c = open.info;
    for (const auto& [key, bits] : open.bits) {
        const ReportSize size{key.second, static_cast<uint32_t>((bits + 7) / 8)};
        uint32_t* length = nullptr;
        switch (key.first) {
        case ReportType::Input: c.inputReports.push_back(size); length = &c.inputLength; break;
        case ReportType::Output: c.outputReports.push_back(size); length = &c.outputLength; break;
        case ReportType::Feature: c.featureReports.push_back(size); length = &c.featureLength; break;
        }
        *length = std::max(*length, size.payloadBytes + 1);
        if (key.second != 0) c.usesReportIds = true;
    }
}

// Collections already read before the failure are dropped.
ParsedDescriptor Fail(std::string text, size_t offset) {
    ParsedDescriptor result;
    result.error = std::move(text) + " at byte " + std::to_string(offset);
    return result;
}

}  // namespace

const std::vector<ReportSize>& CollectionInfo::Reports(ReportType type) const {
    switch (type) {
    case ReportType::Input: return inputReports;
    case ReportType::Output: return outputReports;
    // Feature falls through to the return after the switch.
    case ReportType::Feature: break;
    }
    return featureReports;
}

// Linear search; an id not declared for this type gives nullopt.
std::optional<uint32_t> CollectionInfo::PayloadBytes(ReportType type, uint8_t reportId) const {
    for (const ReportSize& r : Reports(type))
        if (r.reportId == reportId) return r.payloadBytes;
    return std::nullopt;
}

ParsedDescriptor ParseReportDescriptor(std::span<const uint8_t> bytes) {
    ParsedDescriptor result;
    Globals globals;
    std::vector<Globals> pushed;
    std::vector<uint32_t> usages;  // local usages since the last main item
    bool seenReportId = false;
    int depth = 0;
    std::optional<OpenCollection> top;  // the top-level collection being read

    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t itemStart = pos;
        const uint8_t prefix = bytes[pos++];
        // A long item is this prefix, a data-size byte, a tag byte and the data; pos += 2 skips
        // the size and the tag.
        if (prefix == kLongItemPrefix) {
            // Long items carry no meaning for report layout; skip them whole.
            if (bytes.size() - pos < 2) return Fail("truncated long item", itemStart);
            const size_t dataSize = bytes[pos];
            pos += 2;
            if (bytes.size() - pos < dataSize) return Fail("truncated long item", itemStart);
            pos += dataSize;
            continue;
        }
        static constexpr std::array<size_t, 4> kSizes{0, 1, 2, 4};
        // Size code 3 means four bytes, not three.
        const size_t size = kSizes[prefix & 0x3];
        const auto type = static_cast<uint8_t>((prefix >> 2) & 0x3);
        const auto tag = static_cast<uint8_t>(prefix >> 4);
        // Written as a subtraction from the size, which pos never exceeds, so a large item size
        // cannot overflow the check.
        if (bytes.size() - pos < size) return Fail("truncated item", itemStart);
        uint32_t value = 0;
        // Item data is little-endian.
        for (size_t i = 0; i < size; ++i) value |= uint32_t{bytes[pos + i]} << (8 * i);
        pos += size;

        if (type == kGlobal) {
            switch (tag) {
            case kUsagePage: globals.usagePage = value; break;
            case kReportSize: globals.reportSize = value; break;
            case kReportCount: globals.reportCount = value; break;
            case kReportId:
                // Ids run 1..255; id 0 is what a report declared without an id is stored under.
                if (value == 0 || value > 0xFF) return Fail("report id out of range", itemStart);
                globals.reportId = value;
                seenReportId = true;
                break;
            case kPush:
                // Push saves only the global state; the collected local usages are unaffected.
                if (pushed.size() >= kMaxPushDepth) return Fail("push nested too deep", itemStart);
                pushed.push_back(globals);
                break;
            case kPop:
                if (pushed.empty()) return Fail("pop without push", itemStart);
                globals = pushed.back();
                pushed.pop_back();
                break;
            default: break;  // logical and physical ranges, units: no effect on lengths
            }
            continue;
        }
        if (type == kLocal) {
            if (tag == kUsage) {
                // A 4-byte usage names its own page in the upper half.
                usages.push_back(size == 4 ? value : (globals.usagePage << 16) | (value & 0xFFFF));
            }
            continue;
        }
        if (type == kReserved) continue;

        // Main items.
        switch (tag) {
        case kCollection:
            if (depth == 0) {
                top.emplace();
                // Without a usage, the collection gets the current page and usage 0. Nested
                // collections only change the depth.
                const uint32_t usage = usages.empty() ? globals.usagePage << 16 : usages.front();
                top->info.usagePage = static_cast<uint16_t>(usage >> 16);
                top->info.usage = static_cast<uint16_t>(usage & 0xFFFF);
                top->info.collectionType = static_cast<uint8_t>(value);
            }
            ++depth;
            break;
        case kEndCollection:
            if (depth == 0) return Fail("end collection without collection", itemStart);
            if (--depth == 0) {
                Finish(*top);
                result.collections.push_back(std::move(top->info));
                top.reset();
            }
            break;
        case kInput:
        case kOutput:
        case kFeature: {
            if (depth == 0) return Fail("report item outside a collection", itemStart);
            if (seenReportId && globals.reportId == 0)
                return Fail("report without id in a descriptor that uses report ids", itemStart);
            const ReportType reportType = tag == kInput    ? ReportType::Input
                                          : tag == kOutput ? ReportType::Output
                                                           : ReportType::Feature;
            // Totals are kept per type and id across the whole top-level collection, nested
            // collections included; e.g. size 8 and count 64 add 512 bits, a 64-byte payload.
            uint64_t& bits = top->bits[{reportType, static_cast<uint8_t>(globals.reportId)}];
            bits += uint64_t{globals.reportSize} * globals.reportCount;
            if (bits > kMaxPayloadBits) return Fail("report longer than 65534 bytes", itemStart);
            break;
        }
        default: break;  // reserved main tags
        }
        // Every main item, collection or report, ends the collected local usages.
        usages.clear();
    }
    // The offset reported is the end of the data.
    if (depth != 0) return Fail("collection not closed", bytes.size());
    // The check made at each item only catches id-0 reports that come after the first id; this
    // pass catches those declared before it.
    if (seenReportId) {
        // Reports declared before the first id would have no id byte on the wire.
        for (const CollectionInfo& c : result.collections)
            for (ReportType t : {ReportType::Input, ReportType::Output, ReportType::Feature})
                for (const ReportSize& r : c.Reports(t))
                    if (r.reportId == 0) return Fail("report without id in a descriptor that uses report ids", 0);
    }
    return result;
}

}  // namespace pexon::hid
