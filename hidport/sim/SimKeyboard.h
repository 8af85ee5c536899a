// The virtual keyboard: report 5 carries the access command and the profile request, report
// 6 the commands that write its on-board configuration, key matrix, macro pages and game-group
// colours, and the answer to the profile request. Configuration traffic is refused until the
// access command with the keyboard's code has arrived since it was plugged in.
#pragma once

#include "hidport/sim/SimDevice.h"

namespace pexon::sim {

inline constexpr size_t kKeyboardOnboardBytes = 136;
inline constexpr size_t kKeyboardMatrixBytes = 1024;
inline constexpr size_t kKeyboardMacroPageBytes = 1024;
inline constexpr size_t kKeyboardMacroPages = 4;
inline constexpr size_t kKeyboardLedPageBytes = 792;  // two colour sets of 3 × 132 bytes
inline constexpr size_t kKeyboardLedPages = 2;
inline constexpr size_t kKeyboardHeaderBytes = 7;      // report-6 command header

// Report-6 commands and report-5 messages.
inline constexpr uint8_t kKeyboardSetProfile = 3;
inline constexpr uint8_t kKeyboardSetKeyMatrix = 4;
inline constexpr uint8_t kKeyboardSetMacroData = 5;
inline constexpr uint8_t kKeyboardSetLedMatrix = 9;
inline constexpr uint8_t kKeyboardAccess = 1;
inline constexpr uint8_t kKeyboardGetProfile = 0x83;
inline constexpr uint8_t kKeyboardMatrixPage = 0xC8;
inline constexpr uint8_t kKeyboardFirstMacroPage = 0xCC;
inline constexpr uint8_t kKeyboardDataMark = 0x40;  // header byte 3 of the data commands

class CSimKeyboard : public CSimDevice {
public:
    explicit CSimKeyboard(SimModel model);

    void FactoryReset() override;
    bool LoadMemory(const nlohmann::json& memory, std::string& error) override;
    nlohmann::json SaveMemory() const override;
    void LoadVolatile(const nlohmann::json& state) override;
    nlohmann::json SaveVolatile() const override;

    int GetFeature(uint8_t reportId, std::span<uint8_t> payload) override;
    int SetFeature(uint8_t reportId, std::span<const uint8_t> payload) override;

    nlohmann::json Decoded() const override;

private:
    int Command(std::span<const uint8_t> payload);
    int Message(std::span<const uint8_t> payload);
    nlohmann::json DecodedProfile(size_t offset) const;
    nlohmann::json DecodedMatrix() const;
    nlohmann::json DecodedGroups() const;

    std::vector<uint8_t> m_onboard;
    std::vector<uint8_t> m_matrix;
    std::vector<uint8_t> m_macros;
    std::vector<uint8_t> m_leds;
    bool m_access = false;
    std::vector<uint8_t> m_answer;  // what a read of report 6 returns; empty: nothing asked
};

nlohmann::json DecodeKeyboardKeyCode(uint32_t code);
nlohmann::json DecodeKeyboardMacro(std::span<const uint8_t> buffer);

}  // namespace pexon::sim
