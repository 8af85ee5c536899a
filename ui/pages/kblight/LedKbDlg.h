// CLedKbDlg_816Std: the keyboard's lighting page. The user switches the keyboard between its
// two lighting modes (key assignment on the picture, or lighting), picks an effect and, as far
// as the effect uses them, its speed, brightness, direction, colour and the colour-cycle
// option; for the per-key effect a game group and, on the profile that allows it, the colour
// of single keys painted on the keyboard picture. Every change goes into the keyboard block of
// the current profile at once and, with ApplyNow, to the keyboard.
//
// The main window makes the page once (construct, SetBackground, Create), places it at the
// page area and calls LoadProfile whenever another profile becomes current. It forwards the
// picture's clicks and bands (0x481, 0x482) to the page while the picture is in lighting mode,
// and answers the page's 0x596 by switching the picture's mode.
#pragma once

#include "catalogue/KeyboardEffects.h"
#include "profiles/Profile.h"
#include "ui/controls/PngSlider.h"
#include "ui/pages/SettingsPage.h"

#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pexon {

class CColorBtnDlg;
class CComboBtn;
class CKBColorDlg;
class CPageHost;
class CPngBtn;

inline constexpr int kKbLedPageWidth = 240;
inline constexpr int kKbLedPageHeight = 290;
inline constexpr int kKbLedSwatches = 7;
inline constexpr int kKbGroupSwatch = 272;      // the colour keys are painted with
inline constexpr int kKbGroupAllSwatch = 273;   // the colour of the whole group
inline constexpr int kKbSpeedSliderId = 148;
inline constexpr int kKbBrightSliderId = 149;
inline constexpr int kKbModeBox1Id = 1300;
inline constexpr int kKbModeBox2Id = 1301;
inline constexpr int kKbEffectListId = 1302;
inline constexpr int kKbCycleBoxId = 1303;
inline constexpr int kKbLeftArrowId = 1304;
inline constexpr int kKbRightArrowId = 1305;
inline constexpr int kKbGroupListId = 1306;
class CLedKbDlg_816Std : public CSettingsPage {
    Q_OBJECT

public:
    CLedKbDlg_816Std(CPageHost& host, CKBColorDlg& picture, QWidget* pParent);
    ~CLedKbDlg_816Std() override;

    // The page's background: rcPage of the main window's background, tinted with the
    // pop-window colour.
    void SetBackground(const QImage& mainBackground, const QRect& rcPage);
    // Makes the controls (the page stays hidden). Returns 1.
    int Create();

    // CSettingsPage
    void LoadProfile() override;
    void StoreProfile() override;
    void SetModalOpen(bool bOpen) override;

    // Flag 1 shows mode box 1; 0 hides it and puts the keyboard into lighting mode.
    void ShowModeBoxes(bool bShow);

    // ---- what the page shows (tests, the main window) ----
    int CurrentEffect() const;  // -1 while the list has no selection
    int CurrentGroup() const;   // -1 while the list has no selection
    int PerKeyEffect() const;
    bool LightingMode() const;  // mode box 2 is ticked
    CComboBtn& EffectList() { return *m_pEffects; }
    CComboBtn& GroupList() { return *m_pGroups; }
    CColorBtnDlg& Swatch(int i) { return *m_swatches[std::size_t(i)]; }
    CColorBtnDlg& GroupSwatch() { return *m_pGroupSwatch; }
    CColorBtnDlg& GroupAllSwatch() { return *m_pGroupAllSwatch; }
    CPngBtn& ModeBox1() { return *m_pModeBox1; }
    CPngBtn& ModeBox2() { return *m_pModeBox2; }
    CPngBtn& CycleBox() { return *m_pCycle; }
    CPngBtn& LeftArrow() { return *m_pLeft; }
    CPngBtn& RightArrow() { return *m_pRight; }
    CPngSliderBar& SpeedSlider() { return m_speed; }
    CPngSliderBar& BrightSlider() { return m_bright; }
    const std::u16string& SpeedLabel() const { return m_speedLabel; }
    const std::u16string& BrightLabel() const { return m_brightLabel; }

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;

private:
    void CreateSliders();
    void FillLists();
    bool HasProfile() const;
    bool IsEffect(std::int64_t nEffect) const;
    std::size_t ColourSlot() const;
    bool PerKeyEditing() const;
    void ShowEffect(int nEffect);
    void ShowControls(const KbEffectControls& shown);
    void ForEachGroupKey(const std::function<void(int, int)>& fn) const;
    void ShowGroup(int nGroup);
    void HideLightingControls();
    void SetLabels();
    void Preview();
    void Commit(std::uint32_t flags);
    // The effect, its controls and the group's painted colours, into the keyboard block.
    void WriteLighting(ProfileKeyboard& kb) const;
    void OnCommand(int nId);
    void SwitchPicture(bool bLighting);
    void OnModeBox(bool bLighting);
    void OnColourPicked(ColorRef colour, int nSwatch);
    void OnKeyClicked(int nKey);
    void OnBandDone();

    CPageHost& m_host;
    CKBColorDlg& m_picture;
    QImage m_background;
    QImage m_thumb;
    bool m_bCreated = false;
    bool m_bLoaded = false;  // the controls hold a profile's values
    std::unique_ptr<CPngBtn> m_pModeBox1;
    std::unique_ptr<CPngBtn> m_pModeBox2;
    std::unique_ptr<CComboBtn> m_pEffects;
    std::unique_ptr<CComboBtn> m_pGroups;
    std::array<std::unique_ptr<CColorBtnDlg>, kKbLedSwatches> m_swatches;
    std::unique_ptr<CColorBtnDlg> m_pGroupSwatch;
    std::unique_ptr<CColorBtnDlg> m_pGroupAllSwatch;
    std::unique_ptr<CPngBtn> m_pCycle;
    std::unique_ptr<CPngBtn> m_pLeft;
    std::unique_ptr<CPngBtn> m_pRight;
    CPngSliderBar m_speed;
    CPngSliderBar m_bright;
    std::u16string m_speedLabel;
    std::u16string m_brightLabel;
};

}  // namespace pexon
