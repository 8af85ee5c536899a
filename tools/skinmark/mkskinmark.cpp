// mkskinmark: writes the skin pack's identity mark (skins/mak.skn) for an edition's title,
// given directly or taken from the tc_title of a language file.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/SkinMark.h"
#include "app/TextTable.h"
#include "platform/Text.h"

namespace {

constexpr const char* kUsage =
    "usage: mkskinmark OUTPUT TITLE\n"
    "       mkskinmark --texts TEXT_XML OUTPUT\n"
    "\n"
    "Writes the skin identity mark OUTPUT (normally skins/mak.skn) carrying TITLE, or the\n"
    "tc_title of the language file TEXT_XML. The title must be 1 to 100 characters of\n"
    "U+0001..U+00FF.\n";

int Write(const char* output, const std::u16string& title) {
    if (!pexon::WriteSkinMark(output, title)) {
        std::fprintf(stderr,
                     "mkskinmark: cannot write %s for the title \"%s\" (at most 100 characters of "
                     "U+0001..U+00FF, and a writable folder)\n",
                     output, pexon::Utf16ToUtf8(title).c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--texts") == 0) {
        pexon::TextTable texts;
        const pexon::TextLoadResult loaded = texts.Load(argv[2]);
        if (loaded.status != pexon::TextLoadStatus::Loaded) {
            std::fprintf(stderr, "mkskinmark: %s: %s\n", argv[2], loaded.detail.c_str());
            return 1;
        }
        const std::u16string& title = texts.Get("tc_title");
        // An empty title would make a mark that every edition accepts; never build one by
        // accident from a language file that lacks it.
        if (title.empty()) {
            std::fprintf(stderr, "mkskinmark: %s has no tc_title\n", argv[2]);
            return 1;
        }
        return Write(argv[3], title);
    }
    if (argc == 3 && argv[1][0] != '-') {
        const std::u16string title = pexon::Utf8ToUtf16(argv[2]);
        if (title.empty()) {
            std::fputs("mkskinmark: the title is empty\n", stderr);
            return 2;
        }
        return Write(argv[1], title);
    }
    std::fputs(kUsage, stderr);
    return 2;
}
