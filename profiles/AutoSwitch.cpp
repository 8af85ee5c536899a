/*
 * Decides which profile the auto-switch makes current. The names of the running processes are
 * case-folded once per tick. Each profile's linked-program text is folded the same way and
 * searched for as a substring of any of those names, so "note" matches "Notepad.exe".
 * ProfileToSwitchTo walks the profiles in list order and stops at the first hit.
 * ChooseAutoSwitchProfile first checks the gate and whether any profile names a program, and only
 * then asks the process source for its list.
 */
#include "profiles/AutoSwitch.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Text.h"

namespace pexon {
namespace {

std::u16string Folded(std::u16string_view text) {
    std::u16string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldCase);
    return folded;
}

// Every name of every process, case-folded once for all the profiles of a tick.
std::vector<std::u16string> FoldedNames(std::span<const RunningProcess> processes) {
    std::vector<std::u16string> names;
    // Up to three names per process; empty names are skipped, so fewer slots may be used.
    names.reserve(processes.size() * 3);
    for (const RunningProcess& p : processes) {
        for (const std::u16string* name : {&p.processName, &p.executableName, &p.commandName}) {
            if (!name->empty()) names.push_back(Folded(*name));
        }
    }
    return names;
}

bool AnyContains(const std::vector<std::u16string>& foldedNames, std::u16string_view foldedText) {
    return std::any_of(foldedNames.begin(), foldedNames.end(),
                       [&](const std::u16string& name) { return name.find(foldedText) != std::u16string::npos; });
}

bool AnyLinkedProgram(const ProfileList& profiles) {
    // Looks only at the first unit of the raw field: text that starts with a zero names no
    // program.
    return std::any_of(profiles.begin(), profiles.end(), [](const auto& p) { return p->linkedProgram[0] != u'\0'; });
}

}  // namespace

bool ProcessMatches(std::u16string_view linkedProgram, const RunningProcess& process) {
    // Wraps the one process in a one-element span so it is folded and searched exactly as at a
    // tick.
    return !linkedProgram.empty() && AnyContains(FoldedNames({&process, 1}), Folded(linkedProgram));
}

Profile* ProfileToSwitchTo(const ProfileList& profiles, const Profile* current,
                           std::span<const RunningProcess> processes, const AutoSwitchGate& gate) {
    if (!gate.IsOpen()) return nullptr;
    const std::vector<std::u16string> names = FoldedNames(processes);
    for (const auto& profile : profiles) {
        // LinkedProgram stops at the first zero and at 259 units, so a record without a terminator
        // is still read within its field.
        const std::u16string text = Folded(LinkedProgram(*profile));
        if (text.empty() || !AnyContains(names, text)) continue;
        // The first match ends the walk, also when it is the current profile.
        return profile.get() == current ? nullptr : profile.get();
    }
    return nullptr;
}

Profile* ChooseAutoSwitchProfile(const ProfileList& profiles, const Profile* current,
                                 const ProcessSource& processes, const AutoSwitchGate& gate) {
    if (!gate.IsOpen() || !AnyLinkedProgram(profiles)) return nullptr;
    return ProfileToSwitchTo(profiles, current, processes.RunningProcesses(), gate);
}

}  // namespace pexon
