#include "app/TextEncoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pexon {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == ':';
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Finds `needle` (lower-case ASCII) in `hay` ignoring ASCII case, from `from`.
size_t FindNoCase(std::string_view hay, std::string_view needle, size_t from) {
    if (needle.size() > hay.size()) return std::string_view::npos;
    for (size_t i = from; i + needle.size() <= hay.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && LowerAscii(hay[i + k]) == needle[k]) ++k;
        if (k == needle.size()) return i;
    }
    return std::string_view::npos;
}

// Reads `name = "value"` style value starting at `pos` (just after the name); quotes optional
// so an HTML `charset=utf-8` inside a content attribute reads too. Only name characters are
// taken, so nothing from the file can add iconv options ("//IGNORE") to the name.
std::string ReadValueAfter(std::string_view text, size_t pos) {
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    if (pos >= text.size() || text[pos] != '=') return {};
    ++pos;
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    if (pos < text.size() && (text[pos] == '"' || text[pos] == '\'')) ++pos;
    const size_t start = pos;
    while (pos < text.size() && IsNameChar(text[pos])) ++pos;
    return std::string(text.substr(start, pos - start));
}

std::string XmlDeclarationEncoding(std::string_view bytes) {
    size_t pos = 0;
    while (pos < bytes.size() && IsSpace(bytes[pos])) ++pos;
    if (bytes.substr(pos, 5) != "<?xml" || pos + 5 >= bytes.size() || !IsSpace(bytes[pos + 5])) return {};
    const size_t end = bytes.find("?>", pos);
    const std::string_view decl = bytes.substr(pos, end == std::string_view::npos ? bytes.size() - pos : end - pos);
    for (size_t at = FindNoCase(decl, "encoding", 0); at != std::string_view::npos;
         at = FindNoCase(decl, "encoding", at + 1)) {
        std::string value = ReadValueAfter(decl, at + 8);
        if (!value.empty()) return value;
    }
    return {};
}

std::string MetaCharset(std::string_view bytes) {
    for (size_t meta = FindNoCase(bytes, "<meta", 0); meta != std::string_view::npos;
         meta = FindNoCase(bytes, "<meta", meta + 5)) {
        const size_t end = bytes.find('>', meta);
        const std::string_view tag = bytes.substr(meta, end == std::string_view::npos ? bytes.size() - meta : end - meta);
        for (size_t at = FindNoCase(tag, "charset", 0); at != std::string_view::npos;
             at = FindNoCase(tag, "charset", at + 1)) {
            std::string value = ReadValueAfter(tag, at + 7);
            if (!value.empty()) return value;
        }
    }
    return {};
}

// A name that a document read byte by byte cannot truthfully carry: its declaration was
// readable as ASCII, so it is not in a 16- or 32-bit encoding.
bool IsWideEncodingName(const std::string& name) {
    std::string n;
    for (char c : Upper(name))
        if (c != '-' && c != '_') n += c;
    for (std::string_view wide : {"UTF16", "UTF32", "UCS2", "UCS4", "UNICODE"})
        if (n.rfind(wide, 0) == 0) return true;
    return false;
}

bool IsUtf8Name(const std::string& name) {
    const std::string n = Upper(name);
    return n == "UTF-8" || n == "UTF8";
}

size_t UnitSize(const std::string& encoding) {
    const std::string n = Upper(encoding);
    return n.rfind("UTF-16", 0) == 0 ? 2 : 1;
}

}  // namespace

std::string DeclaredEncoding(std::string_view bytes) {
    std::string name = XmlDeclarationEncoding(bytes);
    if (name.empty()) name = MetaCharset(bytes);
    if (name.empty() || IsWideEncodingName(name)) return {};
    return name;
}

DetectedEncoding DetectTextEncoding(std::string_view bytes) {
    if (bytes.substr(0, 3) == kUtf8Mark) return {"UTF-8", 3};
    if (bytes.substr(0, 2) == kUtf16LeMark) return {"UTF-16LE", 2};
    if (bytes.substr(0, 2) == kUtf16BeMark) return {"UTF-16BE", 2};
    std::string declared = DeclaredEncoding(bytes);
    if (!declared.empty()) {
        if (IsUtf8Name(declared)) return {"UTF-8", 0};
        iconv_t cd = iconv_open("UTF-8", declared.c_str());
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(cd);
            return {declared, 0};
        }
        // An encoding this system does not know reads as if none were named.
    }
    if (!bytes.empty() && bytes.front() == '<') return {"UTF-8", 0};
    return {kFallbackCodePage, 0};
}

bool ConvertToUtf8(std::string_view bytes, const std::string& encoding, std::string& out) {
    out.clear();
    iconv_t cd = iconv_open("UTF-8", encoding.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    const size_t unit = UnitSize(encoding);
    std::string input(bytes);
    char* in = input.data();
    size_t inLeft = input.size();
    std::string buffer(4096, '\0');
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        size_t outLeft = buffer.size();
        const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), buffer.size() - outLeft);
        if (result != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) continue;
        out += kReplacement;
        if (errno == EILSEQ) {
            const size_t skip = std::min(unit, inLeft);
            in += skip;
            inLeft -= skip;
        } else {
            break;  // EINVAL: a sequence cut off at the end of the file
        }
    }
    iconv_close(cd);
    return true;
}

std::string DecodeTextBytes(std::string_view bytes) {
    const DetectedEncoding encoding = DetectTextEncoding(bytes);
    const std::string_view body = bytes.substr(encoding.markSize);
    std::string text;
    if (encoding.name == "UTF-8" || !ConvertToUtf8(body, encoding.name, text)) text.assign(body);
    // In UTF-8 a zero byte is only ever the zero character.
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    return text;
}

}  // namespace pexon
