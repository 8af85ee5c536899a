// CRateDlg: the rate page under the mouse tab tc_ms5. Its selector offers the report rates of
// the current sensor ("%xHz": the code's hexadecimal digits read as hertz, 0x500 is 500Hz) and
// sets the rate of the profile's current key mode. Only a rate the user chose from the
// offered ones is ever written: a profile holding a rate the sensor does not offer keeps it
// (the selector then shows none) until the user picks one.
#pragma once

#include "catalogue/GlobalVars.h"
#include "profiles/Profile.h"
#include "ui/pages/system/PopPage.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pexon {

class CComboBtn;

inline constexpr int kRateSelectorId = 1000;
inline constexpr int kRatePageHeight = 124;

// "%xHz" of a rate code.
std::u16string RateText(std::uint32_t nCode);

class CRateDlg final : public CPopPage {
    Q_OBJECT

public:
    CRateDlg(CPageHost& host, QWidget* pParent);
    ~CRateDlg() override;

    // Selects the profile's rate of its current key mode (nothing selected when the sensor
    // does not offer it). A stored key mode past the mouse's last stands for the last one; the
    // profile is not changed. After a sensor change the selector offers the new sensor's rates.
    void LoadProfile() override;

    CComboBtn* RateSelector() const { return m_pCombo; }

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;
    void CreateControls() override;
    void OnBackgroundChanged() override;

private:
    void FillRates();
    void OnRateChosen();

    CComboBtn* m_pCombo = nullptr;  // child, owned by the window
    const SensorCfg* m_pSensor = nullptr;  // the sensor whose rates the selector offers
};

}  // namespace pexon
