// The desktop's mouse settings that the mouse block of a profile carries (double-click time,
// wheel lines, pointer precision, speed and trails). An apply compares each with the desktop's
// value and sets only those that differ, broadcasting every change.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pexon {

// (threshold 1, threshold 2, acceleration) of the pointer precision setting.
using MouseAcceleration = std::array<int32_t, 3>;

class SystemMouseSettings {
public:
    virtual ~SystemMouseSettings() = default;

    // Getters: nullopt when the desktop cannot say (then the value is set unconditionally).
    virtual int32_t GetDoubleClickTime() = 0;
    virtual bool SetDoubleClickTime(int32_t ms) = 0;
    virtual std::optional<int32_t> GetWheelScrollLines() = 0;
    virtual bool SetWheelScrollLines(int32_t lines) = 0;  // -1: one screen per notch
    virtual std::optional<MouseAcceleration> GetMouse() = 0;
    virtual bool SetMouse(const MouseAcceleration& value) = 0;
    virtual std::optional<int32_t> GetMouseSpeed() = 0;
    virtual bool SetMouseSpeed(int32_t speed) = 0;  // 1..20
    virtual std::optional<int32_t> GetMouseTrails() = 0;
    virtual bool SetMouseTrails(int32_t trails) = 0;
    // Tells running programs that setting `action` changed.
    virtual void Broadcast(uint32_t action) = 0;
};

// Set actions, as the broadcast carries them.
constexpr uint32_t SPI_SETDOUBLECLICKTIME = 32;
constexpr uint32_t SPI_SETWHEELSCROLLLINES = 105;
constexpr uint32_t SPI_SETMOUSE = 4;
constexpr uint32_t SPI_SETMOUSESPEED = 113;
constexpr uint32_t SPI_SETMOUSETRAILS = 93;

// The backend the program uses; the logged no-op one unless another was installed.
SystemMouseSettings& GetSystemMouseSettings();
// Installs a backend (nullptr: the default again) and returns the previous one; the caller
// keeps ownership and keeps it alive while devices may apply.
SystemMouseSettings* SetSystemMouseSettings(SystemMouseSettings* settings);

// No desktop to talk to: remembers what was set, logs every set, and reports the
// remembered values, so a second apply of the same profile sets nothing.
class LoggedSystemMouseSettings : public SystemMouseSettings {
public:
    int32_t GetDoubleClickTime() override;
    bool SetDoubleClickTime(int32_t ms) override;
    std::optional<int32_t> GetWheelScrollLines() override;
    bool SetWheelScrollLines(int32_t lines) override;
    std::optional<MouseAcceleration> GetMouse() override;
    bool SetMouse(const MouseAcceleration& value) override;
    std::optional<int32_t> GetMouseSpeed() override;
    bool SetMouseSpeed(int32_t speed) override;
    std::optional<int32_t> GetMouseTrails() override;
    bool SetMouseTrails(int32_t trails) override;
    void Broadcast(uint32_t action) override;

private:
    std::mutex m_lock;
    int32_t m_doubleClickTime = 500;
    std::optional<int32_t> m_wheelLines;
    std::optional<MouseAcceleration> m_mouse;
    std::optional<int32_t> m_speed;
    std::optional<int32_t> m_trails;
};

// For tests: starts from given values (nullopt: the getter fails) and records every set and
// broadcast in order as text: "SetDoubleClickTime 400", "Broadcast 32", "SetMouse 6 10 1".
class RecordingSystemMouseSettings : public SystemMouseSettings {
public:
    int32_t doubleClickTime = 500;
    std::optional<int32_t> wheelLines = 3;
    std::optional<MouseAcceleration> mouse = MouseAcceleration{6, 10, 1};
    std::optional<int32_t> speed = 10;
    std::optional<int32_t> trails = 0;

    std::vector<std::string> Calls();

    int32_t GetDoubleClickTime() override;
    bool SetDoubleClickTime(int32_t ms) override;
    std::optional<int32_t> GetWheelScrollLines() override;
    bool SetWheelScrollLines(int32_t lines) override;
    std::optional<MouseAcceleration> GetMouse() override;
    bool SetMouse(const MouseAcceleration& value) override;
    std::optional<int32_t> GetMouseSpeed() override;
    bool SetMouseSpeed(int32_t speed) override;
    std::optional<int32_t> GetMouseTrails() override;
    bool SetMouseTrails(int32_t trails) override;
    void Broadcast(uint32_t action) override;

private:
    void Record(std::string call);
    std::mutex m_lock;
    std::vector<std::string> m_calls;
};

}  // namespace pexon
