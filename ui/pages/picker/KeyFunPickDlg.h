// CKeyFunPickDlg: the function picker of one keyboard key. A modal window offering four kinds
// of function: a captured key stroke or combination, a macro from the macro folder, a media or
// launch function, or the key's default function. The keyboard page opens it:
//
//     CKeyFunPickDlg dlg(host, nKeyIndex, host.CurrentProfile().kb.keys[nKeyIndex]);
//     if (dlg.DoModal(pOwner) == IDOK) store(dlg.GetResult());
#pragma once

#include "keys/KeyEntry.h"
#include "ui/controls/PngBtn.h"
#include "ui/framework/VxDialog.h"
#include "ui/pages/picker/PickerCapture.h"

#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace pexon {

class CComboBtn;
class CPageHost;
class CTreeCtrlEx;

// Control ids of the picker's windows (the macro tree's id is fixed at 17).
inline constexpr int IDC_KEYFUN_EXIT = 1100;
inline constexpr int IDC_KEYFUN_CATEGORY1 = 1101;  // 1101..1104: categories 1..4
inline constexpr int IDC_KEYFUN_CAPTURE = 1105;
inline constexpr int IDC_KEYFUN_MEDIA = 1106;
inline constexpr int IDC_PICK_MACRO_TREE = 17;

// What a category button offers.
enum KeyFunCategory : int {
    kCategoryNone = -1,
    kCategoryStroke = 1,
    kCategoryMacro = 2,
    kCategoryMedia = 3,
    kCategoryDefault = 4,
};

// The media selector's items, in the order it lists them.
struct MediaChoice {
    const char* szText;
    FunctionCode funid;
};
inline constexpr std::array<MediaChoice, 12> kMediaChoices = {{
    {"tc_kbmedia_msel", 0x04000021},
    {"tc_PL", 0x04000022},
    {"tc_next_media", 0x04000025},
    {"tc_pre_media", 0x04000024},
    {"tc_stop", 0x04000023},
    {"tc_mute", 0x04000028},
    {"tc_vol_up", 0x04000026},
    {"tc_vol_dw", 0x04000027},
    {"tc_kbmedia_mail", 0x04000030},
    {"tc_kbmedia_cal", 0x04000031},
    {"tc_kbmedia_explore", 0x04000032},
    {"tc_kbmedia_main", 0x04000034},
}};

class CKeyFunPickDlg : public CVxDialog {
    Q_OBJECT

public:
    // nKeyIndex: the key's index in the keyboard's key table; current: its entry now.
    CKeyFunPickDlg(CPageHost& host, int nKeyIndex, const KeyEntry& current);
    ~CKeyFunPickDlg() override;

    // The chosen entry; valid after DoModal returned IDOK (the current entry unchanged when
    // OK came before any category was chosen).
    const KeyEntry& GetResult() const { return m_result; }

    // ---- while the picker is open ----
    int GetCategory() const { return m_nCategory; }
    // The combination captured so far (byte 0 modifiers, byte 1 first key, byte 2 second).
    std::uint32_t GetCombination() const { return m_capture.Combination(); }
    // The windows of the picker (null before it opens).
    CPngBtn* CategoryButton(int nCategory) const;
    CPngBtn* CaptureBox() const { return m_pCapture; }
    CTreeCtrlEx* MacroTree() const { return m_pTree; }
    CComboBtn* MediaSelector() const { return m_pMedia; }
    // The painted title line: tc_kb3 and the current function's name.
    const std::u16string& TitleLine() const { return m_title; }

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    bool PreTranslateMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;

private:
    bool OnInitDialog();
    CPngBtn* AddButton(const BtnDesc& desc);
    void SelectCategory(int nCategory);
    void OnCapturedKey(std::uint32_t nKey, bool bRelease);
    void OnMediaChosen();
    void OnOK();
    // The entry OK returns for the current category; nothing when its choice is not valid.
    std::optional<KeyEntry> ChosenEntry() const;
    // The rectangle of the visible panel, empty for none.
    QRect PanelRect() const;

    CPageHost& m_host;
    int m_nKeyIndex = 0;
    KeyEntry m_result;
    int m_nCategory = kCategoryNone;
    CPickerCapture m_capture;
    FunctionCode m_nMediaCode = 0;  // 0: no media item chosen
    std::u16string m_title;
    QImage m_background;
    std::array<CPngBtn*, 4> m_categories{};  // children of this window
    CPngBtn* m_pCapture = nullptr;
    CTreeCtrlEx* m_pTree = nullptr;
    CComboBtn* m_pMedia = nullptr;
};

}  // namespace pexon
