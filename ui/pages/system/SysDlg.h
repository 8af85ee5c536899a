// CSysDlg: the system page under the mouse tab tc_ms4. It edits the desktop mouse settings a
// profile carries (pointer speed and precision, wheel lines or one screen per notch,
// double-click time), stores every committed change at once and, with ApplyNow, has the
// mouse apply write them to the desktop. Pointer trails are kept in the profile and never
// changed here.
//
// A slider writes only values of its own table: a profile value the slider cannot show (a
// speed of 3, a double-click time of 300, 50 wheel lines) leaves the slider where it was and
// stays in the profile until the user moves that slider.
#pragma once

#include "profiles/Profile.h"
#include "ui/pages/system/PopPage.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pexon {

class CPngBtn;
class CPngSliderBar;

inline constexpr int kSysPageHeight = 300;
inline constexpr int kSpeedSliderId = 129;
inline constexpr int kDoubleClickSliderId = 130;
inline constexpr int kWheelSliderId = 131;
inline constexpr int kPrecisionCheckId = 1;
inline constexpr int kOneScreenCheckId = 2;

// Pointer speeds of the speed slider's positions 1..11 and double-click times (ms) of the
// double-click slider's positions 1..10; the wheel slider's position is the line count.
inline constexpr std::array<int, 11> kPointerSpeeds{1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20};
inline constexpr std::array<int, 10> kDoubleClickTimes{200, 270, 340, 410, 480, 550, 620, 690, 760, 830};
inline constexpr int kWheelPositions = 10;

class CSysDlg final : public CPopPage {
    Q_OBJECT

public:
    CSysDlg(CPageHost& host, QWidget* pParent);
    ~CSysDlg() override;

    void LoadProfile() override;
    void StoreProfile() override;

    // The page's parts, for the main window's tests and the page's own.
    CPngSliderBar* Slider(int nSliderId) const;
    CPngBtn* CheckBox(int nId) const;
    // The value text beside a slider.
    std::u16string Label(int nSliderId) const;

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;
    void CreateControls() override;
    void OnBackgroundChanged() override;

private:
    struct SliderPart {
        int nId = 0;
        QRect rc;
        int nPositions = 0;
        std::vector<int> values;  // empty: the value is the position
        CPngSliderBar* pBar = nullptr;
        std::u16string label;
        bool bShowsProfile = false;  // the slider stands at the profile's value
    };

    SliderPart* Part(int nSliderId);
    const SliderPart* Part(int nSliderId) const;
    void BuildSlider(SliderPart& part);
    void ShowValue(SliderPart& part, int nValue);
    void OnSliderChanged(int nSliderId, int nValue);
    void OnCheckBox(int nId);
    void Changed();
    // What the controls show, into the profile's desktop mouse settings.
    void WriteParams(SysMouseParams& params) const;

    QImage m_thumb;
    std::array<SliderPart, 3> m_sliders;
    CPngBtn* m_pPrecision = nullptr;  // children, owned by the window
    CPngBtn* m_pOneScreen = nullptr;
};

}  // namespace pexon
