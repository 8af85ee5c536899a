// Plain message boxes: the few messages shown outside the skinned windows (catalogue errors
// while the program starts, PlainInfo). The GUI installs a handler that shows a modal box;
// the command-line tool and the tests record them. Without a handler, a box is printed to
// standard error as "Caption: text".
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pexon {

using PlainBoxHandler = std::function<void(std::u16string_view caption, std::u16string_view text)>;

// Installs the handler and returns the previous one (an empty handler restores the default).
PlainBoxHandler SetPlainBoxHandler(PlainBoxHandler handler);

// Shows one box with an OK button and returns when it is dismissed.
void PlainBox(std::u16string_view caption, std::u16string_view text);

// Caption "Info": formats at most 259 characters (printf-style, %s takes UTF-8).
void PlainInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace pexon
