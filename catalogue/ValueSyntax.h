// The value syntaxes of the catalogue: number lists, colours, points and rectangles.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "catalogue/IniFile.h"
#include "platform/Types.h"

namespace pexon {

// A list value is cut to what this working buffer holds before it is split.
constexpr size_t kListBufferSize = 1024;
// Points and rectangles are read into buffers of 50 characters, colours into 260.
constexpr size_t kPointBufferSize = 50;
constexpr size_t kColourBufferSize = 260;
// Strings and lists whose size the catalogue does not state use the path-sized buffer.
constexpr size_t kDefaultBufferSize = 260;
// More pieces than a 1024-character list can hold; used to count every number of a value.
constexpr int kAllPieces = 1024;

struct ListScan {
    int count = 0;              // numbers converted (and stored, when there was an output)
    bool stoppedOnBad = false;  // conversion ended at a piece that is not entirely a number
};

// Splits the value at commas and converts the pieces one by one, each in the base given for
// its position (the last base repeats for the rest). Blanks around a piece are ignored and
// empty pieces are skipped. Conversion ends at the first piece that is not entirely a number
// (not stored) or once maxCount numbers are converted. A null output only counts.
ListScan ScanList(std::u16string_view text, int maxCount, std::initializer_list<int> bases, uint32_t* out);

// Converts one piece in base 10 or 16 as the unsigned conversion does: an optional sign
// (negative values wrap), for base 16 an optional "0x"; too large saturates. False when the
// piece is not entirely a number.
bool ParseListNumber(std::u16string_view piece, int base, uint32_t& value);

// Sums of catalogue coordinates wrap around in 32 bits rather than overflow.
constexpr int32_t WrapAdd(int32_t a, int64_t b) { return static_cast<int32_t>(static_cast<int64_t>(a) + b); }

// Returns the number of values converted; a null output only counts.
int ReadList(int base, uint32_t* out, int maxCount, std::u16string_view text);
// The same with each value cut to its low byte.
int ReadByteList(int base, uint8_t* out, int maxCount, std::u16string_view text);

// Returns 1 and stores the rectangle when the value holds exactly four numbers. A value with
// any other count shows "Wrong rect num" and leaves `out` alone; an absent or empty value is
// left alone silently.
int ReadRect(std::string_view key, const IniFile& file, Rect& out, std::string_view section);

// Stores the defaults first; returns 1 and stores the point when the value holds exactly two
// numbers. Any other count shows "Wrong POINT num"; an absent or empty value is silent.
int ReadPoint(std::string_view key, const IniFile& file, Point& out, int32_t defX, int32_t defY,
              std::string_view section);

// A colour key: an absent or empty value keeps `def`; else up to three decimal numbers red,
// green, blue. Components the value does not give are 0.
ColorRef ReadColour(std::string_view key, const IniFile& file, ColorRef def, std::string_view section);

}  // namespace pexon
