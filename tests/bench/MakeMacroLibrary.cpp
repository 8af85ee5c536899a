// Fills a macro folder with N macros, for the start-up benchmark:
//   make_macro_library FOLDER N
#include "macro/MacroFiles.h"
#include "macro/MacroRecord.h"
#include "platform/Text.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

// Writes N macros named "Macro 0000", "Macro 0001" and so on into FOLDER, each with id 0x100000
// plus its index, and stops at the first file that cannot be written.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: make_macro_library FOLDER N\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // A non-numeric N parses as 0 and writes nothing.
    const long count = std::strtol(argv[2], nullptr, 10);
    for (long n = 0; n < count; ++n) {
        const std::u16string name = pexon::FormatU16("Macro %04ld", n);
        pexon::MacroRecord record = pexon::NewMacroRecord(name, static_cast<uint32_t>(0x100000 + n));
        // A nonzero result means the write failed; FOLDER is not created here, so it must already
        // exist.
        if (pexon::WriteMacroFile(folder / (pexon::Utf16ToUtf8(name) + ".mck"), record)) {
            std::fprintf(stderr, "make_macro_library: cannot write into %s\n", folder.c_str());
            return 1;
        }
    }
    return 0;
}
