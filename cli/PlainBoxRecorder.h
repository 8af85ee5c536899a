// Records the plain message boxes raised while a command runs, in order, and still prints
// each one to standard error as "Caption: text" as the default handler would.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/PlainBox.h"

namespace pexon::cli {

class PlainBoxRecorder {
public:
    struct Message {
        std::u16string caption;
        std::u16string text;
    };

    PlainBoxRecorder();
    ~PlainBoxRecorder();
    PlainBoxRecorder(const PlainBoxRecorder&) = delete;
    PlainBoxRecorder& operator=(const PlainBoxRecorder&) = delete;

    const std::vector<Message>& Messages() const { return m_messages; }
    // [{"caption": ..., "text": ...}, ...] in the order the boxes were raised.
    nlohmann::json ToJson() const;

private:
    std::vector<Message> m_messages;
    PlainBoxHandler m_previous;
};

}  // namespace pexon::cli
