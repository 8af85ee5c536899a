/*
 * Formats one text line per HID exchange and appends it to the file named by PEXON_HID_TRACE.
 * FormatTraceLine builds the text, and TraceExchange reads the variable on every call. The open
 * descriptor lives in one function-local static shared by all threads and guarded by its mutex. It
 * is reopened whenever the path or the file behind it changes.
 */
#include "hidport/Trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

namespace pexon::hid {

namespace {

// Err, and any value outside the enum, falls through to "ERR".
const char* OpName(TraceOp op) {
    switch (op) {
    case TraceOp::Set: return "SET";
    case TraceOp::Get: return "GET";
    case TraceOp::In: return "IN";
    case TraceOp::Err: break;
    }
    return "ERR";
}

// Two lowercase digits per byte, high nibble first: 0x4A gives "4a".
void AppendHex(std::string& out, uint8_t byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 0xF]);
}

// The open trace file and the path it was opened for.
struct TraceFile {
    std::mutex lock;
    std::string path;
    int fd = -1;
    ~TraceFile() {
        if (fd >= 0) ::close(fd);
    }
};

// Created on the first trace that gets this far; its destructor closes the descriptor at program
// exit.
TraceFile& File() {
    static TraceFile file;
    return file;
}

}  // namespace

// Example: vendor 0x046D, product 0xC52B, Get, report 0x10 and payload {0x01, 0xFF} give
// "046d:c52b GET 10 01ff"; the 20 reserved bytes cover the fixed part, which is at most 17
// characters.
std::string FormatTraceLine(uint16_t vendorId, uint16_t productId, TraceOp op, uint8_t reportId,
                            std::span<const uint8_t> payload) {
    std::string line;
    line.reserve(20 + payload.size() * 2);
    AppendHex(line, static_cast<uint8_t>(vendorId >> 8));
    AppendHex(line, static_cast<uint8_t>(vendorId));
    line.push_back(':');
    AppendHex(line, static_cast<uint8_t>(productId >> 8));
    AppendHex(line, static_cast<uint8_t>(productId));
    line.push_back(' ');
    line += OpName(op);
    line.push_back(' ');
    AppendHex(line, reportId);
    line.push_back(' ');
    for (uint8_t b : payload) AppendHex(line, b);
    return line;
}

void TraceExchange(uint16_t vendorId, uint16_t productId, TraceOp op, uint8_t reportId,
                   std::span<const uint8_t> payload) {
    const char* path = std::getenv("PEXON_HID_TRACE");
    if (path == nullptr || *path == '\0') return;
    const std::string line = FormatTraceLine(vendorId, productId, op, reportId, payload) + '\n';

    TraceFile& file = File();
    std::lock_guard guard(file.lock);
    // Reopen when the name changed or the file was moved away or deleted (rotated by hand).
    struct stat named {}, open {};
    // True only when a descriptor is open for this exact path and that path still names the same
    // inode on the same device; any failing stat, such as after a delete, forces a reopen that
    // creates the file anew.
    const bool same = file.fd >= 0 && file.path == path && ::stat(path, &named) == 0 &&
                      ::fstat(file.fd, &open) == 0 && named.st_ino == open.st_ino && named.st_dev == open.st_dev;
    if (!same) {
        if (file.fd >= 0) ::close(file.fd);
        file.path = path;
        file.fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    // A failed open leaves fd at -1, so the next call tries again.
    if (file.fd < 0) return;
    // One write per line keeps lines whole; a short write (full disk) only shortens the trace.
    [[maybe_unused]] const ssize_t written = ::write(file.fd, line.data(), line.size());
}

}  // namespace pexon::hid
