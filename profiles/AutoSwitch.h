// The profile auto-switch: a profile that names a program (its linked-program text) becomes
// current while that program runs. The main window asks at every tick of its auto-switch
// timer and applies the profile it is given.
#pragma once

#include <span>
#include <string_view>

#include "platform/ProcessList.h"
#include "profiles/ProfileStore.h"

namespace pexon {

// What the main window knows at a tick.
struct AutoSwitchGate {
    bool anyDeviceConnected = false;
    bool busy = false;       // an apply worker is writing to a device
    bool modalOpen = false;  // a modal window of the main window is open (the user is editing)

    // A switch applies to the devices at once, so it waits for a device, for the apply under
    // way and for the user to finish in a modal window.
    bool IsOpen() const { return anyDeviceConnected && !busy && !modalOpen; }
};

// True when the linked-program text is part of one of the process's three names, without
// regard to case. An empty text matches nothing.
bool ProcessMatches(std::u16string_view linkedProgram, const RunningProcess& process);

// The profile to make current and apply, or null: the first profile of the list, in list
// order, whose linked-program text matches a running process; null when that one is current
// already, when none matches, and whenever the gate is closed.
Profile* ProfileToSwitchTo(const ProfileList& profiles, const Profile* current,
                           std::span<const RunningProcess> processes, const AutoSwitchGate& gate);

// The same for a timer tick: the processes are read only when the gate is open and some
// profile names a program, as most ticks have no switch to look for.
Profile* ChooseAutoSwitchProfile(const ProfileList& profiles, const Profile* current,
                                 const ProcessSource& processes, const AutoSwitchGate& gate);

}  // namespace pexon
