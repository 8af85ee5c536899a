/*
 * Converts between UTF-8 and UTF-16 by decoding the input into code points and re-encoding each
 * one with AppendUtf8 or AppendUtf16, and compares strings ignoring ASCII case. UTF-16 to UTF-8
 * goes through one converter whose strict flag decides whether a lone surrogate becomes U+FFFD or
 * ends the conversion with nullopt. UTF-8 to UTF-16 always replaces bad input and skips only the
 * lead byte of a bad sequence, so decoding picks up again at the next byte.
 */
#include "installer/system/Utf16.h"

namespace pexon::quillet {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Callers pass only scalar values up to U+10FFFF, and the branch picks the shortest form: U+00E9
// gives 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Code points past U+FFFF become a surrogate pair. For U+1F600, subtracting 0x10000 leaves 0xF600,
// which gives 0xD83D (0xD800 + 0x3D) and then 0xDE00 (0xDC00 + 0x200).
void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

// Converts, replacing or (strict) refusing unpaired surrogates.
std::optional<std::string> ConvertUtf16(std::u16string_view in, bool bStrict) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char16_t unit = in[i];
        char32_t cp = unit;
        // A high surrogate followed by a low one combines into one code point and consumes both
        // units. A high surrogate at the end of the input, or before any other unit, falls to the
        // next branch as unpaired.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (static_cast<char32_t>(in[i + 1]) - 0xDC00);
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            if (bStrict) return std::nullopt;
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view in) {
    std::u16string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        const auto lead = static_cast<unsigned char>(in[i]);
        std::size_t len = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            len = 1; cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            len = 2; cp = lead & 0x1F; minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            len = 3; cp = lead & 0x0F; minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            len = 4; cp = lead & 0x07; minimum = 0x10000;
        }
        // A continuation byte or a byte from 0xF8 to 0xFF as lead leaves len at 0, and a sequence
        // cut off by the end of the input fails the bounds check; both count as invalid.
        bool bValid = len != 0 && i + len <= in.size();
        for (std::size_t k = 1; bValid && k < len; ++k) {
            const auto next = static_cast<unsigned char>(in[i + k]);
            if ((next & 0xC0) != 0x80) bValid = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        if (bValid && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) bValid = false;
        // Only the lead byte is skipped, so the bytes after it are decoded afresh: "\xE2\x28"
        // gives U+FFFD and then '('.
        if (!bValid) {
            AppendUtf16(out, kReplacement);
            ++i;
            continue;
        }
        AppendUtf16(out, cp);
        i += len;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    // The non-strict conversion never gives nullopt, so the dereference always has a value.
    return *ConvertUtf16(utf16, false);
}

std::optional<std::string> Utf16ToUtf8Strict(std::u16string_view utf16) {
    return ConvertUtf16(utf16, true);
}

bool EqualsNoCaseAscii(std::string_view a, std::string_view b) {
    // Only A to Z are folded, so bytes of multi-byte UTF-8 sequences must match exactly.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace pexon::quillet
