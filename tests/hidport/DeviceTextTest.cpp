/*
 * Checks the HID port's text helpers against fixed inputs, with no device needed. ParseDeviceText
 * pulls the vendor and product ids out of a device path. MakeDeviceName builds an event name from
 * ids and a node name. WidenUtf8 turns UTF-8 product strings into UTF-16, and FormatTraceLine
 * renders one traced exchange as a line of text.
 */
#include "hidport/DeviceText.h"

#include <gtest/gtest.h>

#include "hidport/Trace.h"

namespace pexon::hid {
namespace {

TEST(DeviceTextTest, FindsTheIdsInEitherCase) {
    // Each text is paired with the ids it must give, or with nullopt where it must be refused. The
    // third case finds the ids inside a full device path, with mixed-case prefixes and hex digits.
    const std::vector<std::pair<std::u16string, std::optional<std::pair<uint16_t, uint16_t>>>> cases{
        {u"VID_1209&PID_0001", std::pair<uint16_t, uint16_t>{0x1209, 0x0001}},
        {u"vid_abcd&pid_00ef", std::pair<uint16_t, uint16_t>{0xABCD, 0x00EF}},
        {u"\\\\?\\hid#Vid_1209&Pid_0A0b&mi_01#7&1", std::pair<uint16_t, uint16_t>{0x1209, 0x0A0B}},
        {u"VID_12&PID_0001", std::nullopt},    // too few digits
        {u"VID_12G9&PID_0001", std::nullopt},  // not hex
        {u"PID_0001&VID_1209", std::nullopt},  // wrong order
        {u"", std::nullopt},
    };
    for (const auto& [text, want] : cases) {
        // The trace copies each UTF-16 unit into one char, which reads correctly here because
        // every case text is ASCII.
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        const auto got = ParseDeviceText(text);
        ASSERT_EQ(got.has_value(), want.has_value());
        if (want) {
            EXPECT_EQ(got->vendorId, want->first);
            EXPECT_EQ(got->productId, want->second);
        }
    }
}

TEST(DeviceTextTest, EventNamesCarryTheUsbMatchText) {
    EXPECT_EQ(MakeDeviceName({0x1209, 0x000A}, "hidraw3"), u"USB#VID_1209&PID_000A#hidraw3");
}

TEST(DeviceTextTest, ProductStringsAreDecodedFromUtf8) {
    EXPECT_EQ(WidenUtf8("Vexa Gaming Mouse"), u"Vexa Gaming Mouse");
    // The accented letter, the euro sign and the mouse symbol cover two-, three- and four-byte
    // sequences. The last one lies beyond the Basic Multilingual Plane, so it comes out as a
    // surrogate pair.
    EXPECT_EQ(WidenUtf8("Souris \xC3\xA9\xE2\x82\xAC\xF0\x9F\x96\xB1"), u"Souris \u00E9\u20AC\U0001F5B1");
    EXPECT_EQ(WidenUtf8("a\xFF" "b\xC3"), u"a\uFFFDb\uFFFD");  // stray and cut-off bytes
}

TEST(TraceTest, LineFormat) {
    const uint8_t payload[] = {0x00, 0xAB, 0x0F};
    // Ids print as four lower-case hex digits and the report id as two. The payload follows as
    // unbroken hex pairs, and an empty payload still leaves the space after the report id.
    EXPECT_EQ(FormatTraceLine(0xABCD, 0x0001, TraceOp::Set, 0x30, payload), "abcd:0001 SET 30 00ab0f");
    EXPECT_EQ(FormatTraceLine(0x1209, 0x0002, TraceOp::Err, 0x05, {}), "1209:0002 ERR 05 ");
    EXPECT_EQ(FormatTraceLine(0x1209, 0x0001, TraceOp::In, 0x07, payload), "1209:0001 IN 07 00ab0f");
}

}  // namespace
}  // namespace pexon::hid
