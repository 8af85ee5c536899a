// Which profile the auto-switch picks, over a list of processes made up for each case, and
// once over the real /proc.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "profiles/AutoSwitch.h"

namespace pexon {
namespace {

class FakeProcesses final : public ProcessSource {
public:
    std::vector<RunningProcess> list;
    mutable int reads = 0;

    std::vector<RunningProcess> RunningProcesses() const override {
        ++reads;
        return list;
    }
};

const std::vector<RunningProcess> kRunning = {
    {11, u"bash", u"bash", u"bash"},
    // A Windows game under Wine: the executable is Wine's loader.
    {12, u"Shooter.exe", u"wine64-preloader", u"Shooter.exe"},
    // A long name the kernel cut to 15 bytes; its executable keeps the whole name.
    {13, u"racing-simulato", u"racing-simulator-2", u"racing-simulator-2"},
    // Another user's process: no executable name.
    {14, u"Xorg", u"", u"Xorg"},
    {15, u"\u0418\u0433\u0440\u0430", u"", u"\u0418\u0433\u0440\u0430"},  // Cyrillic "Igra"
};

// Profiles named by their linked-program texts, in list order.
ProfileList ProfilesLinkedTo(const std::vector<std::u16string>& texts) {
    ProfileList list;
    uint32_t id = 1;
    for (const std::u16string& text : texts) {
        auto p = std::make_unique<Profile>();
        p->profileId = id++;
        SetLinkedProgram(*p, text);
        list.push_back(std::move(p));
    }
    return list;
}

int IndexOf(const ProfileList& list, const Profile* profile) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == profile) return static_cast<int>(i);
    }
    return -1;
}

constexpr AutoSwitchGate kOpen{true, false, false};

TEST(AutoSwitch, ThreeNamesMatchAsCaseInsensitiveSubstrings) {
    struct Case {
        std::u16string_view text;
        bool matches;
    };
    const Case cases[] = {
        {u"shooter.EXE", true},        // the Windows name, through comm or argv[0]
        {u"oote", true},               // any part of a name
        {u"wine64", true},             // the executable's name
        {u"racing-simulator-2", true}, // longer than the kernel keeps in comm
        {u"xorg", true},
        {u"\u0438\u0433\u0440\u0430", true},  // Cyrillic folds too
        {u"shooter.exe ", false},
        {u"firefox", false},
        {u"", false},                  // an empty text never matches
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.text));
        const bool any = std::any_of(kRunning.begin(), kRunning.end(),
                                     [&](const RunningProcess& p) { return ProcessMatches(c.text, p); });
        EXPECT_EQ(any, c.matches);
    }
}

TEST(AutoSwitch, TheFirstMatchingProfileInListOrderWins) {
    struct Case {
        const char* what;
        std::vector<std::u16string> linked;
        int current;
        int expected;  // index of the profile to switch to, -1 none
    };
    const Case cases[] = {
        {"one match", {u"", u"shooter", u""}, 0, 1},
        {"the first of two matches", {u"", u"XORG", u"Shooter.exe"}, 0, 1},
        {"empty texts are passed over", {u"", u"", u"racing"}, 1, 2},
        {"the first match is current: nothing, though a later one matches", {u"bash", u"shooter"}, 0, -1},
        {"a match on a later profile while an earlier current one does not match", {u"firefox", u"bash"}, 0, 1},
        {"nothing running matches", {u"firefox", u"steam"}, 0, -1},
        {"no texts at all", {u"", u""}, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProfileList list = ProfilesLinkedTo(c.linked);
        const Profile* chosen = ProfileToSwitchTo(list, list[c.current].get(), kRunning, kOpen);
        EXPECT_EQ(IndexOf(list, chosen), c.expected);
    }
}

TEST(AutoSwitch, NothingSwitchesWhileTheGateIsClosedAndProcessesAreNotReadForNothing) {
    const ProfileList list = ProfilesLinkedTo({u"", u"shooter"});
    struct Case {
        const char* what;
        AutoSwitchGate gate;
        bool switches;
    };
    const Case cases[] = {
        {"open", kOpen, true},
        {"no device connected", {false, false, false}, false},
        {"a worker busy", {true, true, false}, false},
        {"a modal window open", {true, false, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeProcesses processes;
        processes.list = kRunning;
        EXPECT_EQ(ProfileToSwitchTo(list, list[0].get(), kRunning, c.gate) != nullptr, c.switches);
        EXPECT_EQ(ChooseAutoSwitchProfile(list, list[0].get(), processes, c.gate) != nullptr, c.switches);
        EXPECT_EQ(processes.reads, c.switches ? 1 : 0);
    }

    // No profile names a program: the processes are not read at all.
    FakeProcesses processes;
    processes.list = kRunning;
    const ProfileList unlinked = ProfilesLinkedTo({u"", u""});
    EXPECT_EQ(ChooseAutoSwitchProfile(unlinked, unlinked[0].get(), processes, kOpen), nullptr);
    EXPECT_EQ(processes.reads, 0);
}

TEST(AutoSwitch, ThisTestProcessIsFoundInTheRealProc) {
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").filename().string();
    ASSERT_FALSE(exe.empty());
    // Upper case and a part from the middle, so only a case-insensitive substring finds it.
    std::string part = exe.substr(1, exe.size() - 2);
    std::transform(part.begin(), part.end(), part.begin(), [](char ch) { return char(std::toupper(ch)); });
    const ProfileList list = ProfilesLinkedTo({u"", u"no-such-program-runs-here", Utf8ToUtf16(part)});

    const Profile* chosen = ChooseAutoSwitchProfile(list, list[0].get(), ProcProcessSource(), kOpen);
    EXPECT_EQ(IndexOf(list, chosen), 2);
}

}  // namespace
}  // namespace pexon
