// The virtual mouse: general data (report 4), key matrix with macro buffers (report 6), mode
// data (report 8) and the notification input report 7 it sends when its DPI or mode button is
// pressed. The firmware variant decides the DPI form, the number of levels and key modes and
// the key-matrix length.
#pragma once

#include "hidport/sim/SimDevice.h"

namespace pexon::sim {

// General-data bytes the mouse owns and never takes from the host.
inline constexpr size_t kMouseRateByte = 0;        // bits 7..4 rate code of key mode 1
inline constexpr size_t kMouseLevelByte = 1;       // bits 7..4 current level, 3..0 enabled count
inline constexpr size_t kMouseSensorByte = 2;      // bits 7..4 sensor number, 3..0 X/Y separate
inline constexpr size_t kMouseDpiFirstByte = 4;    // DPI codes, bytes 4..19
inline constexpr size_t kMouseDpiLastByte = 19;
inline constexpr size_t kMouseEffectByte = 20;
inline constexpr size_t kMouseColourFlagByte = 21;
inline constexpr size_t kMouseColoursByte = 22;
inline constexpr size_t kMouseDpiColoursByte = 43;
inline constexpr size_t kMouseMaskByte = 52;       // variant 9: disabled-level mask
inline constexpr size_t kMouseMacroArea = 1024;    // key matrix: macro buffers before the key codes

class CSimMouse : public CSimDevice {
public:
    explicit CSimMouse(SimModel model);

    void FactoryReset() override;
    bool LoadMemory(const nlohmann::json& memory, std::string& error) override;
    nlohmann::json SaveMemory() const override;
    void LoadVolatile(const nlohmann::json& state) override;
    nlohmann::json SaveVolatile() const override;

    int GetFeature(uint8_t reportId, std::span<uint8_t> payload) override;
    int SetFeature(uint8_t reportId, std::span<const uint8_t> payload) override;
    int GetInputReport(uint8_t reportId, std::span<uint8_t> payload) override;
    int Press(std::string_view button, InputReports& reports) override;
    std::vector<std::string> Buttons() const override { return {"dpi-up", "dpi-down", "mode"}; }

    nlohmann::json Decoded() const override;

private:
    struct Level {
        uint8_t xCode = 0;
        uint8_t yCode = 0;
        bool present = false;
        bool disabled = false;
    };
    Level LevelAt(size_t slot) const;
    std::vector<size_t> EnabledSlots() const;
    void Notify(InputReports& reports);
    nlohmann::json DecodedDpi() const;
    nlohmann::json DecodedLighting() const;
    nlohmann::json DecodedKeys() const;

    MouseTraits m_traits;
    std::vector<uint8_t> m_general;
    std::vector<uint8_t> m_mode;
    std::vector<uint8_t> m_matrix;
    std::vector<uint8_t> m_lastNotify;
};

// A key code of the matrix decoded into what the button does.
nlohmann::json DecodeMouseKeyCode(uint32_t code);
// One macro buffer decoded into its loop count and events; `delayUnitMs` is the unit of the
// short delay form.
nlohmann::json DecodeMouseMacro(std::span<const uint8_t> buffer, uint32_t delayUnitMs);

}  // namespace pexon::sim
