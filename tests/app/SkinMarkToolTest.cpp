// mkskinmark and the mark the build lays down in the program folder.
#include <gtest/gtest.h>

#include <string>

#include "app/SkinMark.h"
#include "app/TextTable.h"
#include "RunProcess.h"
#include "tests/support/TempFolder.h"

namespace pexon {
namespace {

using test::RunProcess;
using test::TempFolder;
using test::WriteText;

// Runs the mkskinmark tool built at MKSKINMARK_PATH with the inherited environment unchanged. Its
// output files go into the work folder.
test::ProcessResult MkSkinMark(const TempFolder& work, const std::vector<std::string>& args) {
    return RunProcess(MKSKINMARK_PATH, args, {}, work.Path().string());
}

// Checks the mark laid down by the build against tc_title from the test language file, both by
// reading it and through IfMatch. IfMatch is given the folder two levels above the mark, because
// the mark sits in skins/.
TEST(SkinMarkToolTest, BuiltMarkMatchesTheReferenceTitle) {
    TextTable texts;
    ASSERT_EQ(texts.Load(std::filesystem::path(PEXON_TEST_DATA) / "text.xml").status, TextLoadStatus::Loaded);
    std::u16string title;
    ASSERT_EQ(ReadSkinMark(PEXON_BUILT_SKIN_MARK, title), 1);
    EXPECT_EQ(title, texts.Get("tc_title"));
    EXPECT_EQ(IfMatch(std::filesystem::path(PEXON_BUILT_SKIN_MARK).parent_path().parent_path(), texts.Get("tc_title")),
              1);
}

TEST(SkinMarkToolTest, WritesTitleFromArgumentOrLanguageFile) {
    TempFolder work;
    // The title argument is UTF-8, and é reads back from the mark as U+00E9.
    test::ProcessResult result = MkSkinMark(work, {(work / "a.skn").string(), "Caf\xC3\xA9 Edition"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::u16string title;
    ASSERT_EQ(ReadSkinMark(work / "a.skn", title), 1);
    EXPECT_EQ(title, u"Caf\u00e9 Edition");

    // With --texts, the title comes from tc_title under config, and the &amp; reference is decoded
    // before it is written.
    WriteText(work / "text.xml", "<r><config><tc_title>From &amp; file</tc_title></config></r>");
    result = MkSkinMark(work, {"--texts", (work / "text.xml").string(), (work / "b.skn").string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_EQ(ReadSkinMark(work / "b.skn", title), 1);
    EXPECT_EQ(title, u"From & file");
}

TEST(SkinMarkToolTest, RefusesWhatItCannotWrite) {
    TempFolder work;
    WriteText(work / "untitled.xml", "<r><config><tc_ok>OK</tc_ok></config></r>");
    WriteText(work / "broken.xml", "<r><config>");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
    };
    // Usage errors, meaning missing arguments or an empty title, exit with 2. Titles or language
    // files that cannot be used exit with 1.
    const std::vector<Case> cases = {
        {"no arguments", {}, 2},
        {"one argument", {(work / "x.skn").string()}, 2},
        {"empty title", {(work / "x.skn").string(), ""}, 2},
        {"character beyond one byte", {(work / "x.skn").string(), "\xC4\x80"}, 1},
        {"language file without a title", {"--texts", (work / "untitled.xml").string(), (work / "x.skn").string()}, 1},
        {"malformed language file", {"--texts", (work / "broken.xml").string(), (work / "x.skn").string()}, 1},
        {"missing language file", {"--texts", (work / "none.xml").string(), (work / "x.skn").string()}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::ProcessResult result = MkSkinMark(work, c.args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_FALSE(result.err.empty());
        // Whatever the failure, no mark file may be left behind.
        EXPECT_FALSE(std::filesystem::exists(work / "x.skn"));
    }
}

}  // namespace
}  // namespace pexon
