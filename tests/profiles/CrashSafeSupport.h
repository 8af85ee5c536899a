// Pieces shared by the tests of saves that fail or are cut short: a lowered file-size limit
// that makes every larger write fail as a full disk does, a library in a data folder of the
// test's own, and a profile file whose keys run carried macros.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/GlobalVars.h"
#include "macro/MacroLibrary.h"
#include "profiles/ProfileExchange.h"
#include "profiles/ProfileStore.h"

namespace pexon::test {

// While it lives, a write that would make a file larger than `bytes` fails (EFBIG) instead of
// killing the process: the same short write a full disk gives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_old;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        ::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    sighandler_t m_oldHandler = SIG_DFL;
};

class QuietMessages : public LibraryMessages {
public:
    void ShowMsg(std::u16string_view text) override { shown.emplace_back(text); }
    bool ConfirmMsg(std::u16string_view) override { return false; }
    std::vector<std::u16string> shown;
};

// The catalogue values the macro library reads, with the data folder at `dataFolder`.
inline void UseDataFolder(const std::filesystem::path& dataFolder) {
    gVar.DataFolder = dataFolder;
    gVar.MacroDir = 1;
    gVar.MacroHasMsKey = 0x7F;
    hwParam.nMaxEvents = 32;
    hwParam.nMaxLoop = 65535;
}

inline MacroRecord TwoEventMacro(std::u16string_view name, uint32_t id) {
    MacroRecord m = NewMacroRecord(name, id);
    SetMacroEventAt(m, 0, MacroEvent{0x41, 1, 30});
    SetMacroEventAt(m, 1, MacroEvent{0x41, 0, 0});
    return m;
}

inline std::unique_ptr<Profile> NamedProfile(uint32_t id, std::u16string_view name) {
    auto p = std::make_unique<Profile>();
    p->dwMagicNumber = kProfileMagic;
    p->profileId = id;
    SetProfileName(*p, name);
    return p;
}

// A .bk image whose first mouse buttons run the given macros, each carried in the file.
inline std::vector<uint8_t> BkCarrying(const std::vector<MacroRecord>& macros) {
    auto profile = NamedProfile(0x5000, u"Carrier");
    profile->ms.dpi[1].x = 3200;
    for (size_t i = 0; i < macros.size(); ++i) {
        profile->ms.keys[0][i].funid = MakeFunid(kKindMacro, 0);
        profile->ms.keys[0][i].dwMacroId = macros[i].dwMacroId;
    }
    std::vector<uint8_t> image(kBkFileSize, 0);
    std::memcpy(image.data(), static_cast<const void*>(profile.get()), kProfileSize);
    for (size_t i = 0; i < macros.size(); ++i) {
        const MacroBytes bytes = MacroRecordToBytes(macros[i]);
        std::memcpy(image.data() + kProfileSize + i * sizeof(MacroRecord), bytes.data(), bytes.size());
    }
    return image;
}

// Every entry below `folder`, as paths relative to it, in name order.
inline std::vector<std::string> EntriesUnder(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        names.push_back(std::filesystem::relative(entry.path(), folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace pexon::test
