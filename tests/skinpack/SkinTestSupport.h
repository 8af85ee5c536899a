// Shared by the skin pack tests: a temporary folder, file helpers, and the window-less Qt
// application that text drawing needs.
#pragma once

#include <QGuiApplication>
#include <gtest/gtest.h>
#include <QImage>

#include "tests/support/TempFolder.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace pexon::skinpack::test {

using pexon::test::ReadText;
using pexon::test::TempFolder;
using pexon::test::WriteText;

// The text with the first line that starts with `prefix` replaced by `line` (or removed
// when `line` is empty). A prefix that is not there fails the test: the case would test
// nothing.
inline std::string ReplaceLine(std::string text, const std::string& prefix, const std::string& line) {
    size_t at = text.rfind(prefix, 0) == 0 ? 0 : text.find('\n' + prefix);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no line starts with " << prefix;
        return text;
    }
    if (at != 0) ++at;
    const size_t end = text.find('\n', at);
    text.replace(at, (end == std::string::npos ? text.size() : end + 1) - at, line.empty() ? "" : line + "\n");
    return text;
}

// Drawing text needs a Qt application; the pack is drawn without any window.
inline void EnsureGuiApplication() {
    static int argc = 1;
    static char name[] = "pexon_skinpack_tests";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
}

inline std::filesystem::path Fixture(const std::string& name) {
    return std::filesystem::path(PEXON_TEST_FIXTURES) / "skinpack" / name;
}

inline std::filesystem::path ReferenceData(const std::string& name) {
    return std::filesystem::path(PEXON_TEST_DATA) / name;
}

}  // namespace pexon::skinpack::test
