/*
 * Builds the report descriptor bytes for each virtual device kind from short HID items.
 * DescriptorBuilder appends items in call order, so the order of calls is the order of collections
 * and fields a descriptor parser sees. Each vendor collection holds one byte array of the given
 * payload length behind its report id.
 */
#include "hidport/sim/SimDescriptor.h"

namespace pexon::sim {

namespace {

// Writes short items with the smallest data size that holds the value.
class DescriptorBuilder {
public:
    DescriptorBuilder& UsagePage(uint32_t page) { return Item(1, 0x0, page); }
    DescriptorBuilder& Usage(uint32_t usage) { return Item(2, 0x0, usage); }
    DescriptorBuilder& UsageRange(uint32_t min, uint32_t max) { return Item(2, 0x1, min).Item(2, 0x2, max); }
    DescriptorBuilder& Logical(int32_t min, int32_t max) { return Signed(0x1, min).Signed(0x2, max); }
    DescriptorBuilder& ReportId(uint8_t id) { return Item(1, 0x8, id); }
    DescriptorBuilder& Size(uint32_t bits) { return Item(1, 0x7, bits); }
    DescriptorBuilder& Count(uint32_t count) { return Item(1, 0x9, count); }
    DescriptorBuilder& Collection(uint8_t type) { return Item(0, 0xA, type); }
    DescriptorBuilder& End() {
        m_bytes.push_back(0xC0);
        return *this;
    }
    DescriptorBuilder& Input(uint32_t flags) { return Item(0, 0x8, flags); }
    DescriptorBuilder& Output(uint32_t flags) { return Item(0, 0x9, flags); }
    DescriptorBuilder& Feature(uint32_t flags) { return Item(0, 0xB, flags); }

    // One vendor-defined top-level collection holding one byte-array report.
    DescriptorBuilder& VendorCollection(uint8_t reportId, uint32_t bytes, bool input) {
        UsagePage(0xFF00).Usage(0x01).Collection(kApplication);
        ReportId(reportId).Usage(0x01).Logical(0, 255).Size(8).Count(bytes);
        input ? Input(kDataVarAbs) : Feature(kDataVarAbs);
        return End();
    }

    std::vector<uint8_t> Take() { return std::move(m_bytes); }

    static constexpr uint8_t kApplication = 0x01;
    static constexpr uint8_t kPhysical = 0x00;
    static constexpr uint32_t kDataVarAbs = 0x02;
    static constexpr uint32_t kDataVarRel = 0x06;
    static constexpr uint32_t kConstant = 0x01;
    static constexpr uint32_t kDataArray = 0x00;

private:
    // The prefix byte packs tag, type and size code, and size code 3 stands for four data bytes.
    // For ReportId(4), 0x8 << 4 | 1 << 2 | 1 gives 0x85, followed by 0x04. UsagePage(0xFF00) needs
    // two bytes: prefix 0x06, then 0x00 0xFF, low byte first. A value of 0 still takes one byte.
    DescriptorBuilder& Item(uint8_t type, uint8_t tag, uint32_t value) {
        const uint8_t sizeCode = value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : 3;
        m_bytes.push_back(static_cast<uint8_t>(tag << 4 | type << 2 | sizeCode));
        const int n = sizeCode == 3 ? 4 : sizeCode;
        for (int i = 0; i < n; ++i) m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    DescriptorBuilder& Signed(uint8_t tag, int32_t value) {
        // Ranges are signed. Logical(0, 255) therefore writes 255 in two bytes (0xFF 0x00), since
        // a single 0xFF would read as -1. -32767 becomes 0x01 0x80.
        const uint8_t sizeCode = (value >= -128 && value <= 127) ? 1 : (value >= -32768 && value <= 32767) ? 2 : 3;
        m_bytes.push_back(static_cast<uint8_t>(tag << 4 | 1 << 2 | sizeCode));
        const int n = sizeCode == 3 ? 4 : sizeCode;
        const auto bits = static_cast<uint32_t>(value);
        for (int i = 0; i < n; ++i) m_bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
        return *this;
    }

    std::vector<uint8_t> m_bytes;
};

using B = DescriptorBuilder;

std::vector<uint8_t> MouseDescriptor(const SimModel& model) {
    // TraitsOf must have a value for the model's variant; it is dereferenced directly.
    const MouseTraits traits = *TraitsOf(model.variant);
    B d;
    // The pointer the system itself reads; the program's vendor filter never picks it.
    d.UsagePage(0x01).Usage(0x02).Collection(B::kApplication).ReportId(kMousePointerReportId);
    d.Usage(0x01).Collection(B::kPhysical);
    // Five one-bit button fields plus three constant bits fill one byte. Two 16-bit axes and one
    // 8-bit field follow, for 6 payload bytes after the id.
    d.UsagePage(0x09).UsageRange(1, 5).Logical(0, 1).Count(5).Size(1).Input(B::kDataVarAbs);
    d.Count(1).Size(3).Input(B::kConstant);
    d.UsagePage(0x01).Usage(0x30).Usage(0x31).Logical(-32767, 32767).Size(16).Count(2).Input(B::kDataVarRel);
    d.Usage(0x38).Logical(-127, 127).Size(8).Count(1).Input(B::kDataVarRel);
    d.End().End();
    // Collections are numbered in this order, so a model with the notify collection moves the mode
    // collection one position later.
    d.VendorCollection(kMouseMatrixReportId, traits.matrixPayload, false);
    d.VendorCollection(kMouseGeneralReportId, kMouseGeneralBytes, false);
    // The notify collection is the only vendor collection that carries input reports.
    if (model.notifyCollection) d.VendorCollection(kMouseNotifyReportId, kMouseNotifyBytes, true);
    d.VendorCollection(kMouseModeReportId, kMouseModeBytes, false);
    return d.Take();
}

std::vector<uint8_t> KeyboardDescriptor() {
    B d;
    d.UsagePage(0x01).Usage(0x06).Collection(B::kApplication).ReportId(kKeyboardKeysReportId);
    // Eight one-bit fields, a constant byte and six 8-bit array entries make an 8-byte input
    // payload. The five output bits plus three padding bits make a 1-byte output payload.
    d.UsagePage(0x07).UsageRange(0xE0, 0xE7).Logical(0, 1).Size(1).Count(8).Input(B::kDataVarAbs);
    d.Size(8).Count(1).Input(B::kConstant);
    d.UsagePage(0x08).UsageRange(1, 5).Size(1).Count(5).Output(B::kDataVarAbs);
    d.Size(3).Count(1).Output(B::kConstant);
    d.UsagePage(0x07).UsageRange(0, 0xFF).Logical(0, 255).Size(8).Count(6).Input(B::kDataArray);
    d.End();
    d.UsagePage(0x0C).Usage(0x01).Collection(B::kApplication).ReportId(kKeyboardConsumerReportId);
    // 0x3FF does not fit in one byte, so both the usage maximum and the logical maximum take two
    // data bytes.
    d.UsageRange(0, 0x3FF).Logical(0, 0x3FF).Size(16).Count(1).Input(B::kDataArray);
    d.End();
    d.VendorCollection(kKeyboardDataReportId, kKeyboardDataBytes, false);
    d.VendorCollection(kKeyboardCmdReportId, kKeyboardCmdBytes, false);
    return d.Take();
}

std::vector<uint8_t> PadDescriptor() {
    B d;
    d.VendorCollection(kPadGeneralReportId, kPadGeneralBytes, false);
    return d.Take();
}

}  // namespace

std::vector<uint8_t> DescriptorOf(const SimModel& model) {
    switch (model.kind) {
    case SimKind::Mouse: return MouseDescriptor(model);
    case SimKind::Keyboard: return KeyboardDescriptor();
    // Pad, and any value outside the listed kinds, gets the pad descriptor.
    case SimKind::Pad: break;
    }
    return PadDescriptor();
}

}  // namespace pexon::sim
