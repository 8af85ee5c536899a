/*
 * Tests ParseReportDescriptor, which turns the bytes of a HID report descriptor into collections
 * with a length for each report type and a payload size for each report id. Fixture files with
 * lengths checked by hand fix the expected results. Short byte strings built by hand show that
 * damaged input gives an error and no collections at all. The virtual devices' own descriptors are
 * parsed to confirm they present the lengths the program filters on. Each length compared is the
 * largest payload of its type plus one id byte, or 0 when the type has no report.
 */
#include "hidport/ReportDescriptor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hidport/sim/SimDescriptor.h"

namespace pexon::hid {
namespace {

// Reads a fixture written as hex bytes with '#' comments.
std::vector<uint8_t> LoadHex(const std::string& name) {
    // Fixtures are read from the hid folder under PEXON_TEST_FIXTURES. A missing file fails the
    // check, and the function then returns an empty vector.
    std::ifstream in(std::string(PEXON_TEST_FIXTURES) + "/hid/" + name);
    EXPECT_TRUE(in) << name;
    std::vector<uint8_t> bytes;
    std::string line;
    while (std::getline(in, line)) {
        // Everything from the first '#' on is dropped. When the line has no '#', find gives npos
        // and substr keeps the whole line.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string word;
        while (words >> word) bytes.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
    }
    return bytes;
}

// One collection's top-level usage page and usage, plus its three lengths in bytes with the id
// byte included.
struct Expected {
    uint16_t usagePage, usage;
    bool usesReportIds;
    uint32_t inputLength, outputLength, featureLength;
};

// A fixture file and its collections, in the order they appear in the descriptor.
struct GoldenCase {
    const char* file;
    std::vector<Expected> collections;
};

// Lengths worked out from the comments in each fixture: largest report of the type in bytes
// (bits rounded up) plus the id byte.
const std::vector<GoldenCase> kGolden{
    {"mouse_with_vendor_features.hex",
     {{0x0001, 0x0002, true, 4 + 1, 0, 0},             // pointer: 3 + 5 + 2 x 12 bits = 4 bytes
      {0xFF00, 0x0001, true, 4 + 1, 0, 58 + 1}}},      // features 58 and 16 bytes: the larger counts
    {"keyboard_no_report_id.hex",
     {{0x0001, 0x0006, false, 8 + 1, 1 + 1, 0}}},      // 8 + 8 + 48 bits in, 5 + 3 bits out
    {"long_items_push_pop.hex",
     {{0xFF00, 0x0001, true, 7 + 1, 0, 38 + 1}}},      // 3 x 16 + 32 x 8 bits after the pop
    {"several_collections.hex",
     {{0xFF00, 0x0001, true, 0, 0, 1144 + 1},
      {0xFF00, 0x0001, true, 0, 2 + 1, 3 + 1},         // features of 13 + 3 bits and 3 x 7 bits
      {0x000C, 0x0001, true, 2 + 1, 0, 5 + 1}}},       // the nested collection's feature counts here
};

// Collections are compared by index, so the parser must keep them in descriptor order.
TEST(ReportDescriptorTest, GoldenDescriptorsGiveTheLengthsWorkedOutByHand) {
    for (const GoldenCase& golden : kGolden) {
        SCOPED_TRACE(golden.file);
        const ParsedDescriptor parsed = ParseReportDescriptor(LoadHex(golden.file));
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        ASSERT_EQ(parsed.collections.size(), golden.collections.size());
        for (size_t i = 0; i < golden.collections.size(); ++i) {
            SCOPED_TRACE(i);
            const CollectionInfo& c = parsed.collections[i];
            const Expected& e = golden.collections[i];
            EXPECT_EQ(c.usagePage, e.usagePage);
            EXPECT_EQ(c.usage, e.usage);
            EXPECT_EQ(c.usesReportIds, e.usesReportIds);
            EXPECT_EQ(c.inputLength, e.inputLength);
            EXPECT_EQ(c.outputLength, e.outputLength);
            EXPECT_EQ(c.featureLength, e.featureLength);
        }
    }
}

// PayloadBytes gives a report's size without the id byte, looked up by type and id within one
// collection. The 58 here plus the id byte is the 59-byte feature length of the golden case.
TEST(ReportDescriptorTest, KeepsEachReportIdsOwnSize) {
    const ParsedDescriptor mouse = ParseReportDescriptor(LoadHex("mouse_with_vendor_features.hex"));
    ASSERT_TRUE(mouse.ok());
    const CollectionInfo& vendor = mouse.collections[1];
    EXPECT_EQ(vendor.PayloadBytes(ReportType::Feature, 4), 58u);
    EXPECT_EQ(vendor.PayloadBytes(ReportType::Feature, 5), 16u);
    EXPECT_EQ(vendor.PayloadBytes(ReportType::Input, 7), 4u);
    EXPECT_EQ(vendor.PayloadBytes(ReportType::Feature, 7), std::nullopt);  // 7 is an input report
    EXPECT_EQ(vendor.PayloadBytes(ReportType::Feature, 1), std::nullopt);  // 1 is the other collection's

    const ParsedDescriptor keyboard = ParseReportDescriptor(LoadHex("keyboard_no_report_id.hex"));
    ASSERT_TRUE(keyboard.ok());
    // A descriptor without report ids files its reports under id 0.
    EXPECT_EQ(keyboard.collections[0].PayloadBytes(ReportType::Input, 0), 8u);
    EXPECT_EQ(keyboard.collections[0].PayloadBytes(ReportType::Output, 0), 1u);
}

TEST(ReportDescriptorTest, DamagedDescriptorsGiveAnErrorAndNoCollections) {
    // Each case is a short byte string with a single defect. In the last one, a report size of 255
    // bits times a count of 0xFFFFFFFF goes far past what one report may hold.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases{
        {"item cut short", {0x05}},
        {"long item cut short", {0xFE, 0x05, 0x10, 0x01}},
        {"collection never closed", {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01}},
        {"end without collection", {0xC0}},
        {"pop without push", {0xA1, 0x01, 0xB4, 0xC0}},
        {"report id 0", {0xA1, 0x01, 0x85, 0x00, 0xC0}},
        {"report outside a collection", {0x75, 0x08, 0x95, 0x01, 0x81, 0x02}},
        {"report without id among reports with ids",
         {0xA1, 0x01, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0x85, 0x01, 0x81, 0x02, 0xC0}},
        {"report longer than 64 KiB", {0xA1, 0x01, 0x75, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0xB1, 0x02, 0xC0}},
    };
    // Every case must fail as a whole, so no collection parsed before the defect may be left
    // behind.
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        const ParsedDescriptor parsed = ParseReportDescriptor(bytes);
        EXPECT_FALSE(parsed.ok());
        EXPECT_TRUE(parsed.collections.empty());
    }
}

TEST(ReportDescriptorTest, PushDepthIsBounded) {
    std::vector<uint8_t> bytes{0xA1, 0x01};
    // 0xA4 is the Push item with no data, so each of these bytes saves the global state once: 32
    // nested pushes are accepted.
    bytes.insert(bytes.end(), 32, 0xA4);
    bytes.push_back(0xC0);
    EXPECT_TRUE(ParseReportDescriptor(bytes).ok());
    bytes.insert(bytes.begin() + 2, 0xA4);  // the 33rd push
    EXPECT_FALSE(ParseReportDescriptor(bytes).ok());
}

// An empty descriptor is valid and simply has no collections, unlike an item that is cut short.
TEST(ReportDescriptorTest, EmptyDescriptorHasNoCollections) {
    const ParsedDescriptor parsed = ParseReportDescriptor({});
    EXPECT_TRUE(parsed.ok());
    EXPECT_TRUE(parsed.collections.empty());
}

// The virtual devices present the collections the program's filters look for.
TEST(ReportDescriptorTest, VirtualDevicesPresentTheProgramsReportLengths) {
    using sim::SimKind;
    // A device model, with the input and feature length of each collection on usage page 0xFF00
    // with usage 1, in descriptor order.
    struct DeviceCase {
        sim::SimModel model;
        std::vector<std::pair<uint32_t, uint32_t>> vendor;  // input, feature length of each vendor collection
    };
    // Mouse variant 3 differs from variants 8 and 9 only in its largest feature report: 1065 bytes
    // against 1145, id byte included.
    const std::vector<DeviceCase> cases{
        {*sim::MouseModel(8), {{0, 1145}, {0, 59}, {5, 0}, {0, 9}}},
        {*sim::MouseModel(3), {{0, 1065}, {0, 59}, {5, 0}, {0, 9}}},
        {*sim::MouseModel(9), {{0, 1145}, {0, 59}, {5, 0}, {0, 9}}},
        {sim::DefaultModel(SimKind::Keyboard), {{0, 1032}, {0, 6}}},
        {sim::DefaultModel(SimKind::Pad), {{0, 27}}},
    };
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(std::string(sim::KindName(c.model.kind)) + " " + std::to_string(c.model.variant));
        const ParsedDescriptor parsed = ParseReportDescriptor(sim::DescriptorOf(c.model));
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        std::vector<std::pair<uint32_t, uint32_t>> vendor;
        // Other collections, such as the mouse's pointer, are skipped, so only the vendor
        // collections are compared.
        for (const CollectionInfo& col : parsed.collections)
            if (col.usagePage == 0xFF00 && col.usage == 1) vendor.emplace_back(col.inputLength, col.featureLength);
        EXPECT_EQ(vendor, c.vendor);
    }
}

}  // namespace
}  // namespace pexon::hid
