/*
 * Builds, names, serializes and checks macro records. MacroRecordToBytes and MacroRecordFromBytes
 * visit the fields in the same order as little-endian 16- and 32-bit values, so both must keep the
 * struct's order. EncodeMacroFile and DecodeMacroFile add a per-byte rotation on top, and encoding
 * also strips the dirty bits.
 */
#include "macro/MacroRecord.h"

#include <algorithm>

#include "platform/TimeId.h"

namespace pexon {
namespace {

// Field by field in little-endian order, so the image never depends on how the host lays
// out or orders the struct.
class ByteWriter {
public:
    explicit ByteWriter(MacroBytes& out) : m_out(out) {}
    void U16(uint16_t v) {
        m_out[m_pos++] = uint8_t(v & 0xFF);
        m_out[m_pos++] = uint8_t(v >> 8);
    }
    void U32(uint32_t v) {
        // The low half goes first, so 0x11223344 is written as 44 33 22 11.
        U16(uint16_t(v & 0xFFFF));
        U16(uint16_t(v >> 16));
    }
    size_t Pos() const { return m_pos; }

private:
    MacroBytes& m_out;
    size_t m_pos = 0;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t, kMacroRecordSize> in) : m_in(in) {}
    uint16_t U16() {
        // Byte 0 is the low byte, so bytes 34 12 read as 0x1234.
        const uint16_t v = uint16_t(m_in[m_pos] | (m_in[m_pos + 1] << 8));
        m_pos += 2;
        return v;
    }
    uint32_t U32() {
        const uint32_t lo = U16();
        const uint32_t hi = U16();
        return lo | (hi << 16);
    }
    size_t Pos() const { return m_pos; }

private:
    std::span<const uint8_t, kMacroRecordSize> m_in;
    size_t m_pos = 0;
};

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

}  // namespace

MacroRecord EmptyMacroRecord() { return MacroRecord{}; }

MacroRecord NewMacroRecord(std::u16string_view name, uint32_t dwMacroId) {
    MacroRecord r = EmptyMacroRecord();
    r.dwMagicNumber = kMacroMagic;
    r.dwMacroId = dwMacroId;
    r.bAutoDelay = 1;
    r.dwLoopMode = kLoopCounted;
    SetMacroName(r, name);
    r.wLoopCount = 1;
    return r;
}

MacroRecord NewMacroRecord(std::u16string_view name) { return NewMacroRecord(name, NewTimeId()); }

std::u16string MacroName(const MacroRecord& record) {
    std::u16string name;
    for (size_t i = 0; i < kMacroNameMaxUnits; ++i) {
        const char16_t c = record.szName[i];
        if (c == 0) break;
        name.push_back(c);
    }
    return name;
}

void SetMacroName(MacroRecord& record, std::u16string_view name) {
    // Example: a 45-unit name keeps 39 units, but if its unit at index 38 is a high surrogate, 38
    // are kept. The check runs only when units were actually cut off.
    size_t n = std::min(name.size(), kMacroNameMaxUnits);
    // Half a surrogate pair would show as a broken character wherever the name appears.
    if (n < name.size() && n > 0 && IsHighSurrogate(name[n - 1])) --n;
    // All 40 units are written and n is at most 39, so the last unit is always 0 and any rest of
    // an earlier, longer name is cleared.
    for (size_t i = 0; i < kMacroNameUnits; ++i) record.szName[i] = i < n ? name[i] : char16_t(0);
}

size_t MacroEventCount(const MacroRecord& record) {
    size_t n = 0;
    while (n < kMacroEventSlots && record.events[n].wKey != 0) ++n;
    return n;
}

MacroEvent MacroEventAt(const MacroRecord& record, size_t index) { return record.events[index]; }

void SetMacroEventAt(MacroRecord& record, size_t index, const MacroEvent& event) { record.events[index] = event; }

// 5×4 + 40×2 + 4 + 2 + 91×8 = 834, so the writer ends exactly at the end of the array.
MacroBytes MacroRecordToBytes(const MacroRecord& r) {
    MacroBytes out{};
    ByteWriter w(out);
    w.U32(r.dwMagicNumber);
    w.U32(r.dwMacroId);
    w.U32(r.dwDirtyFlags);
    w.U32(r.bAutoDelay);
    w.U32(r.dwLoopMode);
    for (char16_t c : r.szName) w.U16(c);
    w.U32(r.dwBufferId);
    w.U16(r.wLoopCount);
    for (const MacroEvent& e : r.events) {
        w.U16(e.wKey);
        w.U16(e.wDown);
        w.U32(e.dwDelay);
    }
    return out;
}

MacroRecord MacroRecordFromBytes(std::span<const uint8_t, kMacroRecordSize> bytes) {
    MacroRecord r = EmptyMacroRecord();
    ByteReader in(bytes);
    r.dwMagicNumber = in.U32();
    r.dwMacroId = in.U32();
    r.dwDirtyFlags = in.U32();
    r.bAutoDelay = in.U32();
    r.dwLoopMode = in.U32();
    for (char16_t& c : r.szName) c = in.U16();
    r.dwBufferId = in.U32();
    r.wLoopCount = in.U16();
    for (MacroEvent& e : r.events) {
        e.wKey = in.U16();
        e.wDown = in.U16();
        e.dwDelay = in.U32();
    }
    return r;
}

MacroBytes EncodeMacroFile(const MacroRecord& record) {
    MacroRecord stored = record;
    // The bits are cleared on a copy, so the caller's record keeps its unsaved-change bits.
    stored.dwDirtyFlags &= ~kMacroDirtyBits;
    MacroBytes bytes = MacroRecordToBytes(stored);
    // Each byte is rotated left by 3 bits: 0x01 becomes 0x08, and 0x80 becomes 0x04.
    for (uint8_t& b : bytes) b = std::rotl(b, kMckRotateBits);
    return bytes;
}

MacroRecord DecodeMacroFile(std::span<const uint8_t, kMacroRecordSize> bytes) {
    MacroBytes plain;
    for (size_t i = 0; i < kMacroRecordSize; ++i) plain[i] = std::rotr(bytes[i], kMckRotateBits);
    return MacroRecordFromBytes(plain);
}

MacroCheck CheckMacroRecord(const MacroRecord& record, uint32_t mask) {
    if (record.dwMagicNumber != kMacroMagic) return MacroCheck::BadMagic;
    const size_t count = MacroEventCount(record);
    for (size_t i = 0; i < count; ++i) {
        const uint16_t key = record.events[i].wKey;
        // Only keys 0xF0..0xF6 are tested, each against bit key−0xF0; for example, 0xF2 needs mask
        // bit 2 (value 4). Other keys always pass, and events after the first wKey 0 are never
        // examined.
        if (key >= kMacroMouseFirst && key <= kMacroMouseLast && !(mask & (1u << (key - kMacroMouseFirst)))) {
            return MacroCheck::UnsupportedKey;
        }
    }
    return MacroCheck::Valid;
}

}  // namespace pexon
