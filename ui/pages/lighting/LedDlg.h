// CLedDlg: the common lighting page of the mouse and the pad. The user picks an effect from a
// list and, as far as the effect uses them, its speed, brightness, direction, the colour-cycle
// option and up to seven colours. Each committed change is one edit of profiles/edits/
// LightingEdits.h on the current profile (a refused one is shown to the user) and, with
// ApplyNow, goes to the device; the page then shows what the profile holds.
//
// Which effects there are, what each lets the user set, the brightness steps and the direction
// codes are the edits' (LightControlsOf, LightBrightnessSteps). The two pages differ only in
// their device, the direction buttons' images and the layout (LedPageTraits). The page keeps no
// copy of the profile beyond what it shows.
//
// The main window makes a page in this order: construct, SetBackground (its part of the main
// background), Create (hidden), then places and shows it and calls LoadProfile whenever
// another profile becomes current.
#pragma once

#include "device/DeviceEvents.h"
#include "preview/LightEffects.h"
#include "profiles/ProfileSession.h"
#include "profiles/edits/LightingEdits.h"
#include "ui/controls/PngSlider.h"
#include "ui/pages/SettingsPage.h"

#include <QImage>
#include <QRect>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace pexon {

class CColorBtnDlg;
class CComboBtn;
class CPageHost;
class CPngBtn;

inline constexpr int kLedPageWidth = 245;
inline constexpr int kLedPageHeight = 320;
inline constexpr int kLedSwatches = kLightSwatches;
inline constexpr int kLedSpeedSliderId = 148;
inline constexpr int kLedBrightSliderId = 149;
inline constexpr int kLedEffectListId = 1200;
inline constexpr int kLedCycleBoxId = 1201;
inline constexpr int kLedDirFirstId = 1202;
inline constexpr int kLedDirSecondId = 1203;
inline constexpr int kLedSpeedMin = int(kLightSpeedMin);
inline constexpr int kLedSpeedMax = int(kLightSpeedMax);
inline constexpr int kLedThumbLength = 18;
// Effect names are cut to this many characters in the list.
inline constexpr std::size_t kLedEffectNameChars = 19;

// A rectangle given by its left, top, right and bottom edges, right and bottom outside it.
constexpr QRect LedRect(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }

// Where the page's parts lie (page-client pixels).
struct LedPageLayout {
    QRect effectTitle;
    QRect effectList;
    QRect coloursTitle;
    QPoint swatchTopLeft;  // swatch i lies 31·i to the right
    QRect cycleBox;
    QRect speedSlider;
    QRect speedTitle;
    QRect brightSlider;
    QRect brightTitle;
    QRect dirFirst;
    QRect dirSecond;
    QRect dirTitle;
    int nScaleLength = 0;  // the pixels the slider positions are spread over
};

// What makes the mouse page and the pad page different.
struct LedPageTraits {
    LightDevice device = LightDevice::Mouse;
    const char16_t* dirFirstStem = u"";
    const char16_t* dirSecondStem = u"";
    LedPageLayout layout;
};

// "%x %%": the brightness values read as percentages when written in hexadecimal.
std::u16string BrightnessLabel(int nValue);
// The slider position (1-based) of a stored brightness: the step it matches, else the nearest
// one below it, else the first (a damaged profile still shows a value the device takes).
int BrightnessPosition(std::span<const std::uint32_t> steps, std::uint32_t nValue);

class CLedDlg : public CSettingsPage {
    Q_OBJECT

public:
    ~CLedDlg() override;

    // The page's background: rcPage of the main window's background, tinted with the
    // pop-window colour.
    void SetBackground(const QImage& mainBackground, const QRect& rcPage);
    // Makes the controls (the page stays hidden). Returns 1.
    int Create();

    // CSettingsPage
    void LoadProfile() override;

    // ---- what the page shows (tests, the main window) ----
    const LedPageTraits& Traits() const { return m_traits; }
    DeviceFamily Family() const;
    int CurrentEffect() const;  // -1 while the list has no selection
    CComboBtn& EffectList() { return *m_pEffects; }
    CColorBtnDlg& Swatch(int i) { return *m_swatches[std::size_t(i)]; }
    CPngBtn& CycleBox() { return *m_pCycle; }
    CPngBtn& DirFirst() { return *m_pDirFirst; }
    CPngBtn& DirSecond() { return *m_pDirSecond; }
    CPngSliderBar& SpeedSlider() { return m_speed; }
    CPngSliderBar& BrightSlider() { return m_bright; }
    const std::u16string& SpeedLabel() const { return m_speedLabel; }
    const std::u16string& BrightLabel() const { return m_brightLabel; }
    // Chooses effect e as the effect list does.
    void ChooseEffect(int nEffect);

protected:
    CLedDlg(CPageHost& host, LedPageTraits traits, QWidget* pParent);

    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;

    // After every change and after a profile is loaded: the page hands its preview to the
    // device picture, when it shows one.
    virtual void Preview() {}
    // The page's settings as a preview is built from them: the effect, the colours of the
    // selected swatches the effect shows, the speed (0 outside 1..3), the brightness value and
    // the direction (`dirFirst` or `dirSecond` as the buttons stand).
    LightPreviewInputs PreviewInputs(int nDirFirst, int nDirSecond) const;
    // The controls hold a profile's values.
    bool Loaded() const { return m_bLoaded; }

private:
    void CreateSliders();
    void FillEffectList();
    bool HasProfile() const;
    int EffectCount() const;
    bool IsEffect(std::int64_t nEffect) const { return nEffect >= 0 && nEffect < EffectCount(); }
    std::uint32_t DirFirstCode() const;
    std::uint32_t DirSecondCode() const;
    void ShowEffect(int nEffect);
    void ShowMode(const LedMode& mode, int nEffect);
    void SetLabels();
    // Hands one change to the profile's lighting, then shows what the profile holds.
    void Commit(const std::function<EditResult(Profile&, LightDevice)>& edit);
    void OnSwatchReleased(bool bSelect, int nSwatch);
    void OnColourPicked(int nSwatch);
    void OnCommand(int nId);
    void OnSliderChanged(int nSliderId);

    CPageHost& m_host;
    LedPageTraits m_traits;
    QImage m_background;
    QImage m_thumb;
    bool m_bCreated = false;
    bool m_bLoaded = false;  // the controls hold a profile's values
    // The effect and mode the controls and the preview show now.
    std::optional<std::pair<std::uint32_t, LedMode>> m_shown;
    std::unique_ptr<CComboBtn> m_pEffects;
    std::array<std::unique_ptr<CColorBtnDlg>, kLedSwatches> m_swatches;
    std::unique_ptr<CPngBtn> m_pCycle;
    std::unique_ptr<CPngBtn> m_pDirFirst;
    std::unique_ptr<CPngBtn> m_pDirSecond;
    CPngSliderBar m_speed;
    CPngSliderBar m_bright;
    std::u16string m_speedLabel;
    std::u16string m_brightLabel;
    QRect m_brightTitle;  // where "Brightness" is drawn for the effect shown
};

}  // namespace pexon
