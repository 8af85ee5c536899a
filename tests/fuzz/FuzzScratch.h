// Shared pieces of the fuzz targets that run the macro library on files: messages that show
// nothing and answer every question with no, and a scratch folder of the process.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "macro/LibraryMessages.h"

namespace pexon::fuzz {

class QuietMessages : public LibraryMessages {
public:
    void ShowMsg(std::u16string_view) override {}
    bool ConfirmMsg(std::u16string_view) override { return false; }
};

// A folder of this process below the temporary folder, made on first use and removed with
// everything in it when the process ends. One per target: the first tag given names it.
inline const std::filesystem::path& ScratchFolder(std::string_view tag) {
    static const std::filesystem::path folder = [tag] {
        std::filesystem::path p = std::filesystem::temp_directory_path() /
                                  ("pexon-fuzz-" + std::string(tag) + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    // Registered after the path exists, so it runs before the path is destroyed.
    static const bool removedAtExit = std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }) == 0;
    (void)removedAtExit;
    return folder;
}

}  // namespace pexon::fuzz
