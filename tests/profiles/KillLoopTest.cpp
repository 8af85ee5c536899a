// A process killed at random moments while it saves profiles, imports profiles with their
// macros, imports macros and saves changed ones. After every kill the next start must find
// whole files only: no partial profile file, no stray temporary file once loaded, and no
// macro or profile that was never saved whole.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "CrashSafeSupport.h"
#include "macro/MacroFiles.h"
#include "macro/MacroLoader.h"
#include "platform/Text.h"
#include "tests/support/TempFolder.h"

namespace pexon {
namespace {

namespace fs = std::filesystem;
using test::QuietMessages;
using test::TempFolder;

constexpr int kSourceMacros = 12;
constexpr auto kTestTime = std::chrono::seconds(4);

std::u16string SourceName(int n) { return u"M" + Utf8ToUtf16(std::to_string(n)); }

// The profile the saver stores at step `step`: its name and its first DPI tell the step, so a
// record put together from two saves would show.
std::unique_ptr<Profile> StepProfile(uint32_t id, int step) {
    auto p = test::NamedProfile(id, u"Gen" + Utf8ToUtf16(std::to_string(step)));
    p->ms.dpi[0].x = step;
    p->ms.dpi[0].y = step;
    return p;
}

// Each saver starts where the one before was killed, so every source macro comes in turn.
[[noreturn]] void SaveForever(const fs::path& data, const fs::path& sources, int firstStep) {
    test::UseDataFolder(data);
    QuietMessages messages;
    for (int step = firstStep;; ++step) {
        MacroList list;
        CMacroLibrary library(list, messages);
        library.Load();
        library.Tree().SelectItem(nullptr);
        library.ImportMacro(sources / (Utf16ToUtf8(SourceName(step % kSourceMacros)) + ".mck"));

        // A changed macro saved over its old file.
        for (CTreeItem& item : library.Tree().Root()->Children()) {
            MacroRecord* record = list.FindById(item.data.value);
            if (!item.IsMacro() || !record) continue;
            SetMacroEventAt(*record, 0, MacroEvent{uint16_t(0x41 + step % 20), 1, 30});
            record->dwDirtyFlags |= kMacroDirtyBits;
            library.Flush_Dirty_Macro(&item);
            break;
        }

        CProfileStore store(data);
        store.LoadProfiles();
        while (store.Count() < 2) store.AppendCopy(*StepProfile(0x100 + uint32_t(store.Count()), step));
        *store.ProfileAt(0) = *StepProfile(0x100, step);
        store.SetCurrent(store.ProfileAt(0));
        store.Store();

        ImportAndStoreProfile(store, *store.ProfileAt(1), sources / "carrier.bk", library, nullptr);
    }
}

struct Damage {
    int leftoversSeen = 0;
};

// What a start after the kill finds. Returns a failure description, empty when all is well.
std::string CheckAfterKill(const fs::path& data, Damage& damage) {
    const fs::path mac = data / "Mac";
    // The walk alone, before anything is cleaned up, loads only whole .mck files.
    size_t macroFiles = 0;
    std::error_code ec;
    for (fs::directory_iterator it(mac, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsSaveLeftoverName(name)) {
            ++damage.leftoversSeen;
            continue;
        }
        if (!name.ends_with(".mck")) return "unexpected file in the library: " + name;
        if (fs::file_size(it->path()) != kMacroRecordSize) return "partial macro file: " + name;
        ++macroFiles;
    }
    MacroList walked;
    MacroWalk walk;
    walk.pList = &walked;
    walk.mask = 0x7F;
    walk.bFolders = true;
    walk.Walk(mac, nullptr);
    if (walked.Count() != macroFiles) return "the walk loaded something that is not a saved macro";

    std::set<std::u16string> expected{u"Jump", u"Duck"};
    for (int n = 0; n < kSourceMacros; ++n) expected.insert(SourceName(n));
    for (const MacroRecord& m : walked) {
        if (!expected.count(MacroName(m))) return "a macro that was never saved: " + Utf16ToUtf8(MacroName(m));
        if (MacroEventCount(m) != 2) return "a macro with events that were never saved";
    }

    for (fs::directory_iterator it(data, ec), end; !ec && it != end; it.increment(ec)) {
        if (IsSaveLeftoverName(it->path().filename().string())) ++damage.leftoversSeen;
    }

    // The start proper: leftovers go, and what remains is exactly the saved files.
    QuietMessages messages;
    MacroList list;
    CMacroLibrary library(list, messages);
    library.Load();
    CProfileStore store(data);
    store.LoadProfiles();
    for (const std::string& entry : test::EntriesUnder(data)) {
        const bool known = entry == "pro.dct" || entry == "curid.dct" || entry == "Mac" ||
                           (entry.starts_with("Mac/") && entry.ends_with(".mck"));
        if (!known) return "stray file after loading: " + entry;
    }
    if (list.Count() != macroFiles) return "loaded macros differ from the files";

    if (fs::exists(store.ProfileFilePath()) && fs::file_size(store.ProfileFilePath()) != kProfileFileSize) {
        return "partial pro.dct";
    }
    for (const auto& p : store.Profiles()) {
        if (p->dwMagicNumber != kProfileMagic) return "a profile record that was never saved";
        const std::u16string name = ProfileName(*p);
        if (p->profileId == 0x100 && name != u"Gen" + Utf8ToUtf16(std::to_string(p->ms.dpi[0].x))) {
            return "a profile put together from two saves";
        }
    }
    return {};
}

TEST(KillLoop, SavesKilledAtRandomMomentsLeaveOnlyWholeFiles) {
    TempFolder dir("killloop");
    const fs::path data = dir / "data";
    const fs::path sources = dir / "in";
    fs::create_directories(data);
    fs::create_directories(sources);
    for (int n = 0; n < kSourceMacros; ++n) {
        const MacroBytes bytes = EncodeMacroFile(test::TwoEventMacro(SourceName(n), 0x7000 + uint32_t(n)));
        test::WriteBytes(sources / (Utf16ToUtf8(SourceName(n)) + ".mck"), {bytes.begin(), bytes.end()});
    }
    test::WriteBytes(sources / "carrier.bk",
                     test::BkCarrying({test::TwoEventMacro(u"Jump", 0x9001), test::TwoEventMacro(u"Duck", 0x9002)}));

    test::UseDataFolder(data);  // the checks load the library as the next start would
    std::mt19937 random(20261214);
    // Kills early in a save and after several of them: one round of saves takes tens of ms.
    std::uniform_int_distribution<int> delayUs(0, 150000);
    Damage damage;
    int kills = 0;
    const auto end = std::chrono::steady_clock::now() + kTestTime;
    while (std::chrono::steady_clock::now() < end) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(data, sources, kills);
        ::usleep(useconds_t(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver ended by itself";
        ++kills;
        const std::string problem = CheckAfterKill(data, damage);
        ASSERT_EQ(problem, "") << "after kill " << kills;
    }
    // The saver got through to the macro imports between kills, not only to pro.dct.
    MacroList saved;
    QuietMessages messages;
    CMacroLibrary library(saved, messages);
    library.Load();
    gVar = GlobalVars{};
    EXPECT_GT(kills, 10);
    EXPECT_GE(saved.Count(), 3u);
    RecordProperty("kills", kills);
    RecordProperty("leftovers", damage.leftoversSeen);
    std::printf("%d kills, %d leftovers of cut saves found and cleared, %zu macros saved\n", kills,
                damage.leftoversSeen, saved.Count());
}

}  // namespace
}  // namespace pexon
