// CLedDlg: the common lighting page of the mouse and the pad. The user picks an effect from a
// list and, as far as the effect uses them, its speed, brightness, direction, the colour-cycle
// option and up to seven colours. Every change goes into the device's block of the current
// profile at once and, with ApplyNow, to the device.
//
// The two pages differ only in data (LedPageTraits): which effects there are and which
// controls each shows, the brightness values, the direction codes, the image stems, the
// layout and where their block of the profile lies. The page keeps no copy of the profile.
//
// The main window makes a page in this order: construct, SetBackground (its part of the main
// background), Create (hidden), then places and shows it and calls LoadProfile whenever
// another profile becomes current.
#pragma once

#include "device/DeviceEvents.h"
#include "preview/LightEffects.h"
#include "profiles/Profile.h"
#include "ui/controls/PngSlider.h"
#include "ui/pages/SettingsPage.h"

#include <QImage>
#include <QRect>

#include <array>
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
inline constexpr int kLedSwatches = 7;
inline constexpr int kLedSpeedSliderId = 148;
inline constexpr int kLedBrightSliderId = 149;
inline constexpr int kLedEffectListId = 1200;
inline constexpr int kLedCycleBoxId = 1201;
inline constexpr int kLedDirFirstId = 1202;
inline constexpr int kLedDirSecondId = 1203;
inline constexpr int kLedSpeedMin = 1;
inline constexpr int kLedSpeedMax = 3;
inline constexpr int kLedThumbLength = 18;
// Effect names are cut to this many characters in the list.
inline constexpr std::size_t kLedEffectNameChars = 19;

// The controls one effect shows.
struct LedEffectRow {
    bool bSpeed = false;
    bool bBrightness = false;
    bool bDirection = false;
    bool bColourCycle = false;
    int nColours = 0;  // the first swatches shown, 0..7

    bool operator==(const LedEffectRow&) const = default;
};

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
    DeviceFamily family = DeviceFamily::Mouse;
    int nEffects = 0;              // effect numbers 0..nEffects-1
    const char* namePrefix = "";   // effect e is named by <prefix><e+1>
    std::span<const int> brightness;  // the brightness value of slider position 1..n
    std::uint32_t dirFirst = 0;    // stored when the first direction button is ticked
    std::uint32_t dirSecond = 0;   // stored when the second one is
    const char16_t* dirFirstStem = u"";
    const char16_t* dirSecondStem = u"";
    LedPageLayout layout;
};

// "%x %%": the brightness values read as percentages when written in hexadecimal.
std::u16string BrightnessLabel(int nValue);
// The slider position (1-based) of a stored brightness: the table entry it matches, else the
// nearest one below it, else the first (a damaged profile still shows a value the device takes).
int BrightnessPosition(std::span<const int> table, std::uint32_t nValue);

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
    void StoreProfile() override;

    // The controls an effect shows; a number outside the page's effects gives nothing.
    virtual LedEffectRow RowOf(int nEffect) const = 0;

    // ---- what the page shows (tests, the main window) ----
    const LedPageTraits& Traits() const { return m_traits; }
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

    // The device's block of lighting modes and its current effect.
    virtual std::uint32_t& CurEffectField(Profile& profile) const = 0;
    virtual std::span<LedMode> Modes(Profile& profile) const = 0;

private:
    void CreateSliders();
    void FillEffectList();
    bool HasProfile() const;
    bool IsEffect(std::int64_t nEffect) const { return nEffect >= 0 && nEffect < m_traits.nEffects; }
    void ShowEffect(int nEffect);
    void ShowMode(const LedMode& mode, int nEffect);
    void SetLabels();
    void Commit();
    // The effect and what its controls show, into the profile.
    void WriteMode(Profile& profile) const;
    void OnSwatchReleased(bool bSelect, int nSwatch);
    void OnColourPicked(int nSwatch);
    void OnCommand(int nId);
    int SelectedSwatches() const;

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
