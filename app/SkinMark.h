// The skin pack's identity mark, skins/mak.skn: the edition's title, one rotated byte per
// character, so a skin folder and a language file of different editions are never combined.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace pexon {

// Only this much of a mark file is read.
inline constexpr size_t kSkinMarkReadSize = 520;
inline constexpr size_t kSkinMarkOffsetAt = 4;   // signed byte: where the title bytes start
inline constexpr size_t kSkinMarkSizeAt = 20;    // signed byte: how many title bytes
inline constexpr int kSkinMarkMinOffset = 21;
inline constexpr int kSkinMarkMaxOffset = 127;
inline constexpr int kSkinMarkMaxSize = 100;
// Each title byte is stored rotated left by this many bits.
inline constexpr unsigned kSkinMarkRotation = 3;
// Where WriteSkinMark puts the title.
inline constexpr int kSkinMarkWriteOffset = 32;

uint8_t ScrambleSkinMarkByte(uint8_t plain);
uint8_t UnscrambleSkinMarkByte(uint8_t stored);

struct SkinMarkDecode {
    bool ok = false;
    int nOffset = 0;  // as read, for the log line when the mark is refused
    int nSize = 0;
    std::u16string title;
};

// Decodes the first bytes of a mark file (missing bytes count as zero).
SkinMarkDecode DecodeSkinMark(std::span<const uint8_t> bytes);

// 1 with the decoded title (at most 259 characters), or 0; failures are logged.
int ReadSkinMark(const std::filesystem::path& path, std::u16string& out);

// 1 when skins/mak.skn in the program folder carries `title` (ignoring case; a mark whose
// title goes on beyond it also matches), else 0.
int IfMatch(const std::filesystem::path& programFolder, std::u16string_view title);

// Writes a mark for `title`: 1 on success, 0 when the title cannot be carried (a character
// beyond U+00FF or U+0000, more than 100 characters) or the file cannot be written.
int WriteSkinMark(const std::filesystem::path& path, std::u16string_view title);

}  // namespace pexon
