// CPngBtn: the skinned button every window is built from, drawn from state images
// ("<stem>_nr.png" normal, "_ov" under the mouse, "_dn" pressed or ticked) with optional
// text, as a push button, a check box or a radio button. Made from a BtnDesc.
//
// What it posts (its whole interface to the parent):
// - a click (left press and release inside the button) sends WM_COMMAND to the parent window
//   with wParam = MakeWParam(control id, BN_CLICKED) and lParam = the button's handle
//   (HandleToLParam(GetSafeHwnd())). Nothing else.
// A check box flips its own ticked flag only with auto-toggle on (on the press, before the
// click is reported); without it the owner decides and calls SetTicked. A radio button ticks
// itself on the press and unticks the radio buttons of its group under the same parent.
//
// A button shows once it is created; until then it is hidden and takes no room, like a button
// whose window was never made.
#pragma once

#include "platform/Types.h"
#include "ui/controls/Skin.h"
#include "ui/controls/TextFormat.h"
#include "ui/framework/VxWnd.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QPainter;

namespace pexon {

// WM_COMMAND notification code of a click.
inline constexpr std::uint16_t BN_CLICKED = 0;

// Default text colours of a button, 0x00BBGGRR.
inline constexpr ColorRef kBtnTextNormal = 0xC8C8C8;
inline constexpr ColorRef kBtnTextOver = 0x646464;
inline constexpr ColorRef kBtnTextDown = 0x000000;

enum class BtnKind { Push, Check, Radio };

// What a button is made from. Images come from one of three places: a stem
// ("check" → "check_nr.png", "check_ov.png", "check_dn.png"), three file names (a control may
// name one file for two states), or images the creator made; a button with none of them is a
// text button (value labels, plain text buttons).
struct BtnDesc {
    std::u16string stem;
    std::u16string normal, over, down;  // file names, when there is no stem
    StateImages images;                 // the creator's images, when neither is given
    BtnKind kind = BtnKind::Push;
    int nGroup = 0;  // radio buttons that untick each other (same parent, same group)
    int nId = 0;     // the control id in WM_COMMAND
    std::u16string text;
    int nIndent = 0;
    std::u16string tip;  // shown only when bTip is set and the text is not empty
    bool bTip = false;
    // Where the button goes. An image button takes its normal image's size; a text button
    // takes rc's.
    QRect rc;
    // The parent's background, whose top-left lies at bkgOffset in the parent; the part under
    // the button is drawn first, so transparent parts of the images show the parent.
    const QImage* pParentBkg = nullptr;
    QPoint bkgOffset;
};

class CPngBtn : public CVxWnd {
    Q_OBJECT

public:
    explicit CPngBtn(QWidget* pParent = nullptr);
    ~CPngBtn() override;

    // Makes the button as described. When an image button's files are not all there the
    // button stays uncreated (hidden, IsCreated() false) and the call still returns 1, so a
    // page works on without it. The button takes the skin's button text colours, font and
    // FrameDebug option.
    int Create(const BtnDesc& desc);
    bool IsCreated() const { return m_bCreated; }

    // Replaces the images by copies of rc cut from each image (an empty rc takes the whole
    // image); a copy of width 0 is dropped (that state draws nothing, except that a button
    // without a disabled image shows its normal or ticked image dimmed while disabled).
    void SetImages(const QRect& rc, const QImage& normal, const QImage& over,
                   const QImage& down, const QImage& disabled = {});
    // Loads "<stem>_nr.png", "<stem>_ov.png", "<stem>_dn.png" from the skin folder as the
    // normal, over and pressed images; false when one is missing (the others are still set).
    bool SetImages(std::u16string_view stem);
    // An icon drawn at the left of a push button, vertically centred, nLeft pixels in.
    void SetIcon(const QImage& icon, int nLeft = 5);
    // The parent's background under the button, drawn first so transparent parts of the
    // state images show the parent.
    void SetBackground(const QImage& parentBkg, QPoint bkgOffset = {});

    void SetText(std::u16string_view text, int nIndent = 0);
    const std::u16string& GetText() const { return m_text; }
    // Where the text goes instead of the client rectangle; nullopt restores the client one.
    void SetTextRect(std::optional<QRect> rc);
    // DT_ flags of TextFormat.h; 0 = automatic (single line, vertically centred, end ellipsis,
    // centred without indent, left-aligned with one).
    void SetTextFormat(std::uint32_t nFormat) { m_nFormat = nFormat; update(); }
    void SetTextColors(ColorRef normal, ColorRef over, ColorRef down);
    // A font kept by the creator; null: the skin's font.
    void SetFont(const QFont* pFont);

    // Ticked = drawn pressed (check box: checked). Repaints only on a change.
    void SetTicked(bool bTicked);
    bool IsTicked() const { return m_bTicked; }
    void SetCheckBox(bool bCheckBox) { m_bCheckBox = bCheckBox; update(); }
    bool IsCheckBox() const { return m_bCheckBox; }
    bool IsRadio() const { return m_bRadio; }
    int Group() const { return m_nGroup; }
    void SetAutoToggle(bool bAutoToggle) { m_bAutoToggle = bAutoToggle; }
    // While held, the pressed image and the text move by (-1, +1).
    void SetPressOffset(bool bPressOffset) { m_bPressOffset = bPressOffset; }
    bool IsHover() const { return m_bHover; }
    bool IsHeld() const { return m_bHeld; }

    // Creates the tooltip on first use; an empty text removes it.
    void SetToolTip(std::u16string_view text);
    std::u16string GetToolTip() const { return m_tip; }

    void SetFrameDebug(bool bFrame) { m_bFrameDebug = bFrame; update(); }
    // Only this part of the button reaches the screen (round buttons); empty = all.
    void SetClipRegion(const QRegion& region) { m_clip = region; update(); }

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void ApplyCreateDefaults(const BtnDesc& desc);
    void UntickGroup();

    QImage m_normal, m_over, m_down, m_disabled, m_icon;
    QImage m_dimmedNormal, m_dimmedDown;  // where there is no disabled image
    QImage m_background;
    bool m_bCreated = false;
    bool m_bCheckBox = false;
    bool m_bRadio = false;
    int m_nGroup = 0;
    bool m_bTicked = false;
    bool m_bAutoToggle = false;
    bool m_bHover = false;
    bool m_bHeld = false;
    bool m_bPressedHere = false;  // the left button went down on this button
    bool m_bPressOffset = false;
    std::u16string m_text;
    int m_nIndent = 0;
    std::optional<QRect> m_textRect;
    std::uint32_t m_nFormat = 0;
    int m_nIconLeft = 5;
    ColorRef m_clrNormal = kBtnTextNormal;
    ColorRef m_clrOver = kBtnTextOver;
    ColorRef m_clrDown = kBtnTextDown;
    const QFont* m_pFont = nullptr;
    std::u16string m_tip;
    bool m_bFrameDebug = false;
    QRegion m_clip;
};

}  // namespace pexon
