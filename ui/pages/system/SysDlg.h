// CSysDlg: the system page under the mouse tab tc_ms4. It shows the desktop mouse settings a
// profile carries (pointer speed and precision, wheel lines or one screen per notch,
// double-click time) and hands each committed change to its edit of profiles/edits/
// SystemEdits.h; with ApplyNow the mouse apply writes it to the desktop. Pointer trails are
// kept in the profile and never changed here.
//
// Each control edits its own setting only: a profile value a slider cannot show (a speed of
// 3, a double-click time of 300, 50 wheel lines) leaves the slider where it was and stays in
// the profile until the user moves that slider.
#pragma once

#include "profiles/ProfileSession.h"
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

class CSysDlg final : public CPopPage {
    Q_OBJECT

public:
    CSysDlg(CPageHost& host, QWidget* pParent);
    ~CSysDlg() override;

    void LoadProfile() override;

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
    };

    SliderPart* Part(int nSliderId);
    const SliderPart* Part(int nSliderId) const;
    void BuildSlider(SliderPart& part);
    void ShowValue(SliderPart& part, int nValue);
    void OnSliderChanged(int nSliderId, int nValue);
    void OnCheckBox(int nId);
    // Hands one change to the profile, then shows what the profile holds.
    void Commit(const ProfileEditFn& edit);

    QImage m_thumb;
    std::array<SliderPart, 3> m_sliders;
    CPngBtn* m_pPrecision = nullptr;  // children, owned by the window
    CPngBtn* m_pOneScreen = nullptr;
};

}  // namespace pexon
