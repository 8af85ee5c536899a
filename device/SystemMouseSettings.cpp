/*
 * Resolves the mouse-settings backend the program uses: an installed one if set, else a
 * process-wide logged default. It also implements two in-memory backends. The logged one stores
 * each value it is given and logs it, and it answers later getters from what it stored. The
 * recording one, for tests, appends every set and broadcast as text in call order. In the logged
 * backend the optional values are nullopt until first set, so the first apply sets them and a
 * repeat apply finds them equal.
 */
#include "device/SystemMouseSettings.h"

#include <atomic>

#include "app/Log.h"
#include "platform/Text.h"

namespace pexon {

namespace {

// An atomic pointer lets installs and lookups race without a lock. The pointee is never owned or
// freed here.
std::atomic<SystemMouseSettings*> gInstalled{nullptr};

SystemMouseSettings& DefaultSettings() {
    // Created on first lookup that finds nothing installed; lives until the process ends.
    static LoggedSystemMouseSettings settings;
    return settings;
}

}  // namespace

SystemMouseSettings& GetSystemMouseSettings() {
    SystemMouseSettings* installed = gInstalled.load();
    // The reference is bound to whichever backend was installed at that moment, so a later install
    // does not redirect a reference already taken.
    return installed ? *installed : DefaultSettings();
}

SystemMouseSettings* SetSystemMouseSettings(SystemMouseSettings* settings) { return gInstalled.exchange(settings); }

// Double-click time alone starts at a value, 500, so this getter always answers.
int32_t LoggedSystemMouseSettings::GetDoubleClickTime() {
    std::lock_guard lock(m_lock);
    return m_doubleClickTime;
}
bool LoggedSystemMouseSettings::SetDoubleClickTime(int32_t ms) {
    std::lock_guard lock(m_lock);
    // Logs and stores unconditionally; every setter here returns true.
    LogWrite("Mouse setting (kept, not on the desktop): double-click time %d", ms);
    m_doubleClickTime = ms;
    return true;
}
// nullopt until the first SetWheelScrollLines, which tells an apply to set it.
std::optional<int32_t> LoggedSystemMouseSettings::GetWheelScrollLines() {
    std::lock_guard lock(m_lock);
    return m_wheelLines;
}
bool LoggedSystemMouseSettings::SetWheelScrollLines(int32_t lines) {
    std::lock_guard lock(m_lock);
    LogWrite("Mouse setting (kept, not on the desktop): wheel lines %d", lines);
    m_wheelLines = lines;
    return true;
}
std::optional<MouseAcceleration> LoggedSystemMouseSettings::GetMouse() {
    std::lock_guard lock(m_lock);
    return m_mouse;
}
bool LoggedSystemMouseSettings::SetMouse(const MouseAcceleration& value) {
    std::lock_guard lock(m_lock);
    LogWrite("Mouse setting (kept, not on the desktop): acceleration %d %d %d", value[0], value[1], value[2]);
    m_mouse = value;
    return true;
}
std::optional<int32_t> LoggedSystemMouseSettings::GetMouseSpeed() {
    std::lock_guard lock(m_lock);
    return m_speed;
}
bool LoggedSystemMouseSettings::SetMouseSpeed(int32_t speed) {
    std::lock_guard lock(m_lock);
    LogWrite("Mouse setting (kept, not on the desktop): pointer speed %d", speed);
    m_speed = speed;
    return true;
}
std::optional<int32_t> LoggedSystemMouseSettings::GetMouseTrails() {
    std::lock_guard lock(m_lock);
    return m_trails;
}
bool LoggedSystemMouseSettings::SetMouseTrails(int32_t trails) {
    std::lock_guard lock(m_lock);
    LogWrite("Mouse setting (kept, not on the desktop): pointer trails %d", trails);
    m_trails = trails;
    return true;
}
// Nothing to notify, since no desktop is attached.
void LoggedSystemMouseSettings::Broadcast(uint32_t action) { (void)action; }

// Returns a copy under the lock, so a test can inspect it while other threads still record.
std::vector<std::string> RecordingSystemMouseSettings::Calls() {
    std::lock_guard lock(m_lock);
    return m_calls;
}
void RecordingSystemMouseSettings::Record(std::string call) {
    std::lock_guard lock(m_lock);
    m_calls.push_back(std::move(call));
}
// The value fields are plain public members that tests preset. Only m_calls is guarded by m_lock.
int32_t RecordingSystemMouseSettings::GetDoubleClickTime() { return doubleClickTime; }
bool RecordingSystemMouseSettings::SetDoubleClickTime(int32_t ms) {
    // Records before storing: SetDoubleClickTime(400) appends "SetDoubleClickTime 400".
    Record(FormatUtf8("SetDoubleClickTime %d", ms));
    doubleClickTime = ms;
    return true;
}
std::optional<int32_t> RecordingSystemMouseSettings::GetWheelScrollLines() { return wheelLines; }
bool RecordingSystemMouseSettings::SetWheelScrollLines(int32_t lines) {
    Record(FormatUtf8("SetWheelScrollLines %d", lines));
    wheelLines = lines;
    return true;
}
std::optional<MouseAcceleration> RecordingSystemMouseSettings::GetMouse() { return mouse; }
bool RecordingSystemMouseSettings::SetMouse(const MouseAcceleration& value) {
    // Writes the triple in order: {6, 10, 1} becomes "SetMouse 6 10 1".
    Record(FormatUtf8("SetMouse %d %d %d", value[0], value[1], value[2]));
    mouse = value;
    return true;
}
std::optional<int32_t> RecordingSystemMouseSettings::GetMouseSpeed() { return speed; }
bool RecordingSystemMouseSettings::SetMouseSpeed(int32_t value) {
    Record(FormatUtf8("SetMouseSpeed %d", value));
    speed = value;
    return true;
}
std::optional<int32_t> RecordingSystemMouseSettings::GetMouseTrails() { return trails; }
bool RecordingSystemMouseSettings::SetMouseTrails(int32_t value) {
    Record(FormatUtf8("SetMouseTrails %d", value));
    trails = value;
    return true;
}
// SPI_SETDOUBLECLICKTIME appends "Broadcast 32", placed after the set that preceded it.
void RecordingSystemMouseSettings::Broadcast(uint32_t action) { Record(FormatUtf8("Broadcast %u", action)); }

}  // namespace pexon
