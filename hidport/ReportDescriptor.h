// Reads a HID report descriptor into its top-level collections and their report lengths,
// computed the way Windows presents a collection to a program: each top-level collection is
// one openable "device", and its input, output and feature lengths are those of its largest
// report of that type, in bytes, plus one byte for the report id. The id byte is counted even
// when the device uses no report ids (the caller then puts 0 there), so a buffer laid out as
// "id byte, then payload" always fits.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pexon::hid {

enum class ReportType : uint8_t { Input, Output, Feature };

// One report of one type in a collection: its id (0 when the device uses none) and its
// payload size in bytes, without the id byte.
struct ReportSize {
    uint8_t reportId = 0;
    uint32_t payloadBytes = 0;
};

struct CollectionInfo {
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    uint8_t collectionType = 0;  // 1 = application
    bool usesReportIds = false;
    std::vector<ReportSize> inputReports;
    std::vector<ReportSize> outputReports;
    std::vector<ReportSize> featureReports;
    // Largest report of the type plus the id byte; 0 when the collection has none.
    uint32_t inputLength = 0;
    uint32_t outputLength = 0;
    uint32_t featureLength = 0;

    const std::vector<ReportSize>& Reports(ReportType type) const;
    // The payload size of report `reportId` of `type`, nullopt when the collection has no such
    // report.
    std::optional<uint32_t> PayloadBytes(ReportType type, uint8_t reportId) const;
};

struct ParsedDescriptor {
    std::vector<CollectionInfo> collections;
    std::string error;  // empty when the descriptor was read completely
    bool ok() const { return error.empty(); }
};

// Never throws and never reads past `bytes`; a damaged descriptor gives an error text and no
// collections.
ParsedDescriptor ParseReportDescriptor(std::span<const uint8_t> bytes);

}  // namespace pexon::hid
