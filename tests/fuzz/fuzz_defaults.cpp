// A catalogue from anywhere, made into the defaults of a new profile: the input is read as
// Cfg.ini and Led.ini at once, then each device block's defaults are loaded into a record.
// Whatever the catalogue says, a block's defaults stay inside that block, and the record
// stores and loads back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/Log.h"
#include "app/LogHooks.h"
#include "catalogue/DataInit.h"
#include "catalogue/IniFile.h"
#include "platform/PlainBox.h"
#include "profiles/ProfileDefaults.h"
#include "profiles/ProfileStore.h"

using namespace pexon;

namespace {

struct BlockRange {
    ProfileBlock block;
    size_t begin, end;
};
constexpr BlockRange kBlocks[] = {
    {ProfileBlock::Keyboard, 616, 23228},
    {ProfileBlock::Mouse, 23228, 29268},
    {ProfileBlock::Pad, 29268, kProfileSize},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Debug=2 in an input opens Log.txt on the desktop: keep it in a folder of our own.
    static std::string desktop = (std::filesystem::temp_directory_path() / "pexon-fuzz-defaults-desktop").string();
    std::filesystem::create_directories(desktop);
    setenv("XDG_DESKTOP_DIR", desktop.c_str(), 1);
    SetPlainBoxHandler([](std::u16string_view, std::u16string_view) {});
    SetLogDebugOutput([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const IniFile ini = IniFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    DataInitFrom(ini, ini);

    auto profile = std::make_unique<Profile>();
    auto bytes = reinterpret_cast<uint8_t*>(profile.get());
    std::memset(bytes, 0xA5, kProfileSize);
    for (const BlockRange& range : kBlocks) {
        const auto before = std::make_unique<Profile>(*profile);
        const auto old = reinterpret_cast<const uint8_t*>(before.get());
        LoadDefaults(*profile, range.block);
        if (std::memcmp(bytes, old, range.begin) != 0) std::abort();
        if (std::memcmp(bytes + range.end, old + range.end, kProfileSize - range.end) != 0) std::abort();
    }

    // The new profile as it is stored and loaded again.
    profile->dwMagicNumber = kProfileMagic;
    profile->profileId = 0x1234;
    ProfileList list;
    list.push_back(std::move(profile));
    static std::vector<uint8_t> image(kProfileFileSize);  // one buffer for every run
    FillFileImageOfProfiles(list, std::span<uint8_t, kProfileFileSize>(image.data(), kProfileFileSize));
    const ProfileList loaded = ProfilesFromFileImage(image);
    if (loaded.size() != 1 || std::memcmp(loaded[0].get(), list[0].get(), kProfileSize) != 0) std::abort();
    LogReset();
    return 0;
}
