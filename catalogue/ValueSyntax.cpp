/*
 * Turns catalogue value text into numbers and geometry. ScanList does the work: it cuts the text
 * at commas and hands each trimmed piece to ParseListNumber. ReadList and ReadByteList wrap it for
 * one base. The rect, point and colour readers fetch a key's string from the IniFile, count its
 * numbers with a null output, and only then convert them.
 */
#include "catalogue/ValueSyntax.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/PlainBox.h"

namespace pexon {
namespace {

// Only space and tab count as blanks, so any other whitespace stays in the piece and stops it from
// converting.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view Trim(std::u16string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Letters give 10..35 in either case; 99 marks a non-digit so the base check in ParseListNumber
// rejects it for any base.
int DigitOf(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'z') return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
    return 99;
}

}  // namespace

bool ParseListNumber(std::u16string_view piece, int base, uint32_t& value) {
    piece = Trim(piece);
    bool negative = false;
    if (!piece.empty() && (piece.front() == u'+' || piece.front() == u'-')) {
        negative = piece.front() == u'-';
        piece.remove_prefix(1);
    }
    // The prefix is stripped only when something follows it, so a bare "0x" keeps its x and fails
    // as not a number.
    if (base == 16 && piece.size() > 2 && piece[0] == u'0' && (piece[1] == u'x' || piece[1] == u'X')) {
        piece.remove_prefix(2);
    }
    if (piece.empty()) return false;
    uint64_t v = 0;
    bool overflow = false;
    for (const char16_t c : piece) {
        const int d = DigitOf(c);
        if (d >= base) return false;
        v = v * uint64_t(base) + uint64_t(d);
        // Clamping v after each digit keeps the next multiply within 64 bits. Once overflow is set
        // the result saturates even with a minus sign, so "-99999999999" gives 0xFFFFFFFF.
        if (v > std::numeric_limits<uint32_t>::max()) {
            overflow = true;
            v = std::numeric_limits<uint32_t>::max();
        }
    }
    if (overflow) {
        value = std::numeric_limits<uint32_t>::max();
    } else {
        // Negative values wrap modulo 2^32: "-1" gives 0xFFFFFFFF, and "-5" stored into an int32
        // field reads back as -5.
        value = negative ? 0u - uint32_t(v) : uint32_t(v);
    }
    return true;
}

ListScan ScanList(std::u16string_view text, int maxCount, std::initializer_list<int> bases, uint32_t* out) {
    ListScan scan;
    if (text.size() > kListBufferSize - 1) text = text.substr(0, kListBufferSize - 1);
    size_t pos = 0;
    // Using <= lets the piece after a final comma be looked at; for "1,2," that last piece is
    // empty and skipped, and pos then passes the end.
    while (scan.count < maxCount && pos <= text.size()) {
        size_t comma = text.find(u',', pos);
        if (comma == std::u16string_view::npos) comma = text.size();
        const std::u16string_view piece = Trim(text.substr(pos, comma - pos));
        pos = comma + 1;
        if (piece.empty()) continue;
        // With bases {16, 10}, piece 0 is read in base 16 and every later piece in base 10; an
        // empty base list falls back to base 10.
        const size_t index = std::min(size_t(scan.count), bases.size() - 1);
        const int base = bases.size() ? *(bases.begin() + index) : 10;
        uint32_t value = 0;
        if (!ParseListNumber(piece, base, value)) {
            scan.stoppedOnBad = true;
            break;
        }
        if (out) out[scan.count] = value;
        ++scan.count;
    }
    return scan;
}

int ReadList(int base, uint32_t* out, int maxCount, std::u16string_view text) {
    return ScanList(text, maxCount, {base}, out).count;
}

int ReadByteList(int base, uint8_t* out, int maxCount, std::u16string_view text) {
    if (!out || maxCount <= 0) return ScanList(text, maxCount, {base}, nullptr).count;
    // The scratch buffer is capped at kAllPieces, so a huge maxCount cannot size it; a value of
    // 300 stored as a byte becomes 44.
    std::vector<uint32_t> values(size_t(std::min(maxCount, kAllPieces)));
    const int n = ScanList(text, int(values.size()), {base}, values.data()).count;
    for (int i = 0; i < n; ++i) out[i] = uint8_t(values[size_t(i)] & 0xFF);
    return n;
}

int ReadRect(std::string_view key, const IniFile& file, Rect& out, std::string_view section) {
    const std::u16string text = file.GetString(section, key, u"", kPointBufferSize);
    if (text.empty()) return 0;
    uint32_t v[4] = {};
    // Counting first means "1,2,3,4,5" reports 5 and is refused before anything is stored. A bad
    // piece ends the count, so "1,2,x,4" counts 2 and is refused too.
    if (ReadList(10, nullptr, kAllPieces, text) != 4) {
        PlainBox(u"Error", u"Wrong rect num");
        return 0;
    }
    ReadList(10, v, 4, text);
    out = Rect{int32_t(v[0]), int32_t(v[1]), int32_t(v[2]), int32_t(v[3])};
    return 1;
}

int ReadPoint(std::string_view key, const IniFile& file, Point& out, int32_t defX, int32_t defY,
              std::string_view section) {
    out = Point{defX, defY};
    const std::u16string text = file.GetString(section, key, u"", kPointBufferSize);
    if (text.empty()) return 0;
    uint32_t v[2] = {};
    if (ReadList(10, nullptr, kAllPieces, text) != 2) {
        PlainBox(u"Error", u"Wrong POINT num");
        return 0;
    }
    ReadList(10, v, 2, text);
    out = Point{int32_t(v[0]), int32_t(v[1])};
    return 1;
}

ColorRef ReadColour(std::string_view key, const IniFile& file, ColorRef def, std::string_view section) {
    const std::u16string text = file.GetString(section, key, u"", kColourBufferSize);
    if (text.empty()) return def;
    uint8_t rgb[3] = {};
    // Missing components stay 0: "255,128" gives red 255, green 128, blue 0.
    ReadByteList(10, rgb, 3, text);
    return MakeRgb(rgb[0], rgb[1], rgb[2]);
}

}  // namespace pexon
