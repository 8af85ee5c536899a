// The keyboard model: writes the keyboard settings of the profiles into the keyboard. Two
// on-board profiles are fed from the first two profiles of the list; the key matrix, the macros
// and the game-group colours from the second (the first when the list holds only one).
#pragma once

#include <memory>

#include "device/Drv816.h"
#include "device/HidDev.h"

namespace pexon {

// The keyboard's familyType (the KbFw value that selects this model).
constexpr int kKeyboardFamily = 20;
// Matrix index of the keypad Enter key; the keyboard picture asks for it.
constexpr int kKeypadEnterMatrixIndex = 130;

class CDev816 : public CHidDev {
public:
    explicit CDev816(std::unique_ptr<CDrv816> driver);

    int QueryCount1() override { return kKeypadEnterMatrixIndex; }
    int QueryCount2() override { return kKeypadEnterMatrixIndex; }
    // The catalogue's keys, lighting defaults and game-group colours.
    void LoadDefaults(Profile& profile) override;
    // Macros are looked up in the list given to SetMacroList (none: a macro key has no code).
    int32_t keyinfo_to_hardware_code(const KeyEntry& key) override;
    // The keyboard's macro buffer (hwParam.nMacroBufferSize bytes, at most `capacity`).
    int StMacro_To_HdMacro(const MacroRecord& macro, uint8_t* out, size_t capacity) override;
    int ApplySetting(ApplySnapshot& snapshot, HWND progress, uint32_t progressMsg, uint32_t flags) override;

    // The macros keyinfo_to_hardware_code looks in outside an apply (window thread only).
    void SetMacroList(const MacroList* macros) { m_pMacros = macros; }

private:
    CDrv816& Drv() const { return static_cast<CDrv816&>(*m_pDrv); }

    const MacroList* m_pMacros = nullptr;
};

}  // namespace pexon
