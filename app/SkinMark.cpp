#include "app/SkinMark.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <system_error>
#include <vector>

#include "app/Log.h"
#include "platform/Text.h"

namespace pexon {
namespace {

// Reads up to kSkinMarkReadSize bytes of a regular file; false when it cannot be opened.
bool ReadMarkBytes(const std::filesystem::path& path, std::array<uint8_t, kSkinMarkReadSize>& buffer) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t got = ::read(fd, buffer.data() + filled, buffer.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        filled += static_cast<size_t>(got);
    }
    ::close(fd);
    return true;
}

}  // namespace

uint8_t ScrambleSkinMarkByte(uint8_t plain) {
    return static_cast<uint8_t>((plain << kSkinMarkRotation) | (plain >> (8 - kSkinMarkRotation)));
}

uint8_t UnscrambleSkinMarkByte(uint8_t stored) {
    return static_cast<uint8_t>((stored >> kSkinMarkRotation) | (stored << (8 - kSkinMarkRotation)));
}

SkinMarkDecode DecodeSkinMark(std::span<const uint8_t> bytes) {
    std::array<uint8_t, kSkinMarkReadSize> buffer{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), buffer.size()), buffer.begin());
    SkinMarkDecode result;
    result.nOffset = static_cast<int8_t>(buffer[kSkinMarkOffsetAt]);
    result.nSize = static_cast<int8_t>(buffer[kSkinMarkSizeAt]);
    if (result.nOffset < kSkinMarkMinOffset || result.nOffset > kSkinMarkMaxOffset ||
        result.nSize > kSkinMarkMaxSize)
        return result;
    // The limits keep offset + size within the 520 bytes read and the title within the
    // 259 characters a caller's buffer holds.
    for (int i = 0; i < result.nSize; ++i) {
        const uint8_t plain = UnscrambleSkinMarkByte(buffer[static_cast<size_t>(result.nOffset + i)]);
        if (plain == 0) break;  // a zero ends the title, as bytes past the end of a short file do
        result.title.push_back(static_cast<char16_t>(plain));
    }
    result.ok = true;
    return result;
}

int ReadSkinMark(const std::filesystem::path& path, std::u16string& out) {
    std::array<uint8_t, kSkinMarkReadSize> buffer{};
    if (!ReadMarkBytes(path, buffer)) {
        LogWrite("open skn file err");
        return 0;
    }
    const SkinMarkDecode mark = DecodeSkinMark(buffer);
    if (!mark.ok) {
        LogWrite("Error: nOffset=%d, nSize=%d", mark.nOffset, mark.nSize);
        return 0;
    }
    out = mark.title;
    return 1;
}

int IfMatch(const std::filesystem::path& programFolder, std::u16string_view title) {
    std::u16string text;
    if (!ReadSkinMark(programFolder / "skins" / "mak.skn", text)) return 0;
    // Compared over the length of the title only, so a mark that goes on beyond it matches.
    if (text.size() >= title.size() && EqualsNoCase(std::u16string_view(text).substr(0, title.size()), title))
        return 1;
    LogWrite("IfMatch: szText=%s, tc_title=%s", Utf16ToUtf8(text).c_str(), Utf16ToUtf8(title).c_str());
    return 0;
}

int WriteSkinMark(const std::filesystem::path& path, std::u16string_view title) {
    if (title.size() > static_cast<size_t>(kSkinMarkMaxSize)) return 0;
    for (char16_t c : title)
        if (c == 0 || c > 0xFF) return 0;

    std::vector<uint8_t> bytes(static_cast<size_t>(kSkinMarkWriteOffset) + title.size(), 0);
    bytes[kSkinMarkOffsetAt] = static_cast<uint8_t>(kSkinMarkWriteOffset);
    bytes[kSkinMarkSizeAt] = static_cast<uint8_t>(title.size());
    for (size_t i = 0; i < title.size(); ++i)
        bytes[static_cast<size_t>(kSkinMarkWriteOffset) + i] = ScrambleSkinMarkByte(static_cast<uint8_t>(title[i]));

    // Written beside the target and renamed over it, so a failed write leaves the old mark.
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        file.flush();
        if (!file) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return 0;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return 0;
    }
    return 1;
}

}  // namespace pexon
