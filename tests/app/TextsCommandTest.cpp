// pexonctl texts, run as a user would run it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "app/TextKeys.h"
#include "platform/Text.h"
#include "RunProcess.h"
#include "tests/support/TempFolder.h"

namespace pexon {
namespace {

using test::ReadText;
using test::RunProcess;
using test::TempFolder;
using test::WriteText;

// Turns the UTF-8 text into 16-bit units and writes them after the matching mark: 'A' (0x0041)
// becomes 00 41 big-endian and 41 00 little-endian.
std::string Utf16WithMark(const std::string& utf8, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : Utf8ToUtf16(utf8)) {
        const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

class TextsCommandTest : public testing::Test {
protected:
    // Runs pexonctl with "texts" first and the given arguments after it, and sets
    // PEXON_PROGRAM_DIR to the folder the command should look in.
    test::ProcessResult Texts(const std::filesystem::path& programFolder, const std::vector<std::string>& args = {}) {
        std::vector<std::string> all{"texts"};
        all.insert(all.end(), args.begin(), args.end());
        return RunProcess(PEXONCTL_PATH, all, {{"PEXON_PROGRAM_DIR", programFolder.string()}}, m_work.Path().string());
    }
    TempFolder m_work;
};

TEST_F(TextsCommandTest, SameOutputForTheReferenceFileInEveryEncoding) {
    const std::string utf8 = ReadText(std::filesystem::path(PEXON_TEST_DATA) / "text.xml");
    ASSERT_FALSE(utf8.empty());
    // The UTF-16 copies keep their declaration's encoding name; the mark decides.
    const std::vector<std::pair<const char*, std::string>> forms = {
        {"utf8", utf8},
        {"utf16le", Utf16WithMark(utf8, false)},
        {"utf16be", Utf16WithMark(utf8, true)},
    };
    std::vector<std::string> outputs;
    // Each form goes in its own folder as text.xml, the name the command finds by default in its
    // program folder.
    for (const auto& [name, bytes] : forms) {
        SCOPED_TRACE(name);
        const std::filesystem::path folder = m_work / name;
        std::filesystem::create_directory(folder);
        WriteText(folder / "text.xml", bytes);
        const test::ProcessResult result = Texts(folder);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        outputs.push_back(result.out);
    }
    // The outputs are compared as whole strings, so any decoding difference in one form shows.
    ASSERT_FALSE(outputs[0].empty());
    EXPECT_EQ(outputs[1], outputs[0]);
    EXPECT_EQ(outputs[2], outputs[0]);

    // ordered_json keeps the keys in output order, so the loop can check them against TextKeys()
    // one by one.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(outputs[0]);
    ASSERT_EQ(json.size(), TextKeys().size());
    size_t i = 0;
    for (const auto& [key, value] : json.items()) {
        EXPECT_EQ(key, TextKeys()[i++]);
        EXPECT_FALSE(value.get<std::string>().empty()) << key;
    }
    EXPECT_EQ(json["tc_title"], "Pexon");
    // The ellipsis lies outside Latin-1, so the UTF-16 forms must carry it through to the output
    // unchanged.
    EXPECT_EQ(json["tc_msg12"], "Writing the settings to the device\u2026");
}

TEST_F(TextsCommandTest, FileOptionAndFileNameCase) {
    WriteText(m_work / "Text.XML", "<r><config><tc_title>Upper</tc_title></config></r>");
    WriteText(m_work / "other.xml", "<r><config><tc_title>Other &amp; more</tc_title></config></r>");

    // The default file is found although its name is written in other letter cases.
    test::ProcessResult result = Texts(m_work.Path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(nlohmann::json::parse(result.out)["tc_title"], "Upper");
    // tc_ok is not in the file, yet an empty string is expected, so the output lists every key,
    // empty or not.
    EXPECT_EQ(nlohmann::json::parse(result.out)["tc_ok"], "");

    // With --file the program folder is not used; here it does not exist.
    result = Texts(m_work / "nowhere", {"--file", (m_work / "other.xml").string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(nlohmann::json::parse(result.out)["tc_title"], "Other & more");
}

TEST_F(TextsCommandTest, FailuresAndUsageErrors) {
    WriteText(m_work / "broken.xml", "<r><config><tc_title>x</tc_title></config>");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    // A file that cannot be read or parsed exits with 1, a usage error with 2; with no arguments
    // the command looks in a program folder that holds no text file.
    const std::vector<Case> cases = {
        {"missing file", {}, 1, "cannot read the file"},
        {"malformed file", {"--file", (m_work / "broken.xml").string()}, 1, "not a well-formed document"},
        {"option without value", {"--file"}, 2, "usage: pexonctl texts"},
        {"unknown argument", {"--json"}, 2, "usage: pexonctl texts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::ProcessResult result = Texts(m_work / "empty-program-folder", c.args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        // On failure nothing goes to standard output; the message is on the error stream.
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace pexon
