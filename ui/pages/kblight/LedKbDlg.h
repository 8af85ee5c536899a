// CLedKbDlg_816Std: the keyboard's lighting page. The user switches the keyboard between its
// two lighting modes (key assignment on the picture, or lighting), picks an effect and, as far
// as the effect uses them, its speed, brightness, direction, colour and the colour-cycle
// option; for the per-key effect a game group and, on the profile that allows it, the colour
// of single keys painted on the keyboard picture. Each committed change is one edit of
// profiles/edits/LightingEdits.h on the current profile (a refused one is shown to the user)
// and, with ApplyNow, goes to the keyboard; the page then shows what the profile holds.
//
// The main window makes the page once (construct, SetBackground, Create), places it at the
// page area and calls LoadProfile whenever another profile becomes current. It forwards the
// picture's clicks and bands (0x481, 0x482) to the page while the picture is in lighting mode,
// and answers the page's 0x596 by switching the picture's mode.
#pragma once

#include "catalogue/KeyboardEffects.h"
#include "profiles/ProfileSession.h"
#include "ui/controls/PngSlider.h"
#include "ui/pages/SettingsPage.h"

#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    // Key n of the picture has a light of its own, one a group colour is kept for.
    bool HasOwnLight(int nKey) const;
    void ShowGroup(int nGroup);
    void HideLightingControls();
    void SetLabels();
    void Preview();
    void RememberShown();
    // Hands one change to the profile's keyboard lighting: a refused one is shown to the user
    // and the page shows the profile again. True when the profile took it.
    bool Commit(const ProfileEditFn& edit);
    // The same for a change of the shown effect, which then shows as the profile holds it.
    void CommitToEffect(const ProfileEditFn& edit);
    void OnCommand(int nId);
    void OnSliderChanged(int nSliderId);
    void SwitchPicture(bool bLighting);
    // The two mode boxes and the picture's mode as the profile has them.
    void ShowModeBox(bool bLighting);
    void OnModeBox(bool bLighting);
    void OnColourPicked(ColorRef colour, int nSwatch);
    void PaintKeys(const std::vector<int>& keys, ColorRef colour);
    void OnKeyClicked(int nKey);
    void OnBandDone();

    // What the page shows of a profile: a reload that finds the same keeps a running preview.
    struct Shown {
        std::uint32_t profileId = 0;
        int position = -1;
        std::uint32_t modeSel = 0;
        ProfileKeyboard kb;
    };

    CPageHost& m_host;
    CKBColorDlg& m_picture;
    QImage m_background;
    QImage m_thumb;
    bool m_bCreated = false;
    bool m_bLoaded = false;  // the controls hold a profile's values
    std::unique_ptr<Shown> m_shown;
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
