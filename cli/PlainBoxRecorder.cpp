/*
 * Recording lasts exactly as long as the object: the constructor installs a handler that keeps
 * each box and echoes it to standard error, and the destructor puts back the handler it replaced.
 */
#include "cli/PlainBoxRecorder.h"

#include <cstdio>

#include "platform/Text.h"

namespace pexon::cli {

PlainBoxRecorder::PlainBoxRecorder() {
    m_previous = SetPlainBoxHandler([this](std::u16string_view caption, std::u16string_view text) {
        m_messages.push_back({std::u16string(caption), std::u16string(text)});
        std::fprintf(stderr, "%s: %s\n", Utf16ToUtf8(caption).c_str(), Utf16ToUtf8(text).c_str());
    });
}

PlainBoxRecorder::~PlainBoxRecorder() { SetPlainBoxHandler(std::move(m_previous)); }

nlohmann::json PlainBoxRecorder::ToJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const Message& m : m_messages) {
        list.push_back({{"caption", Utf16ToUtf8(m.caption)}, {"text", Utf16ToUtf8(m.text)}});
    }
    return list;
}

}  // namespace pexon::cli
