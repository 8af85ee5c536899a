/*
 * Implements the preset picker. When WM_INITDIALOG arrives it loads the message background, sizes
 * and centres the window, and on the first initialisation only creates the close, OK and Cancel
 * buttons and seven swatches. A swatch release selects that swatch and clears the rest; OK copies
 * the first selected swatch's colour into m_colour and ends with IDOK, while Cancel, the close
 * button and Escape end with IDCANCEL and leave m_colour as it was. Painting draws the background,
 * then the title and, if set, the message.
 */
#include "ui/pages/PickClrDlg.h"

#include "app/TextTable.h"
#include "ui/framework/MessageParams.h"
#include "ui/framework/VirtualKeys.h"
#include "ui/pages/ColorBtnDlg.h"
#include "ui/controls/PngBtn.h"
#include "ui/pages/ColorPickSkin.h"
#include "ui/controls/Skin.h"

#include <QPainter>

namespace pexon {
namespace {

// A preset's position here is its swatch index; the first entry equals m_colour's default, so a
// picker opened without SetColor starts with swatch 0 selected.
constexpr std::array<ColorRef, CPickClrDlg::kPresets> kPresetColours = {
    0x0000FF, 0xFF0000, 0x00FF00, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
constexpr ColorRef kTextColour = 0xC8C8C8;
// Both rectangles are built from inclusive corners: the title area is 100 by 20 pixels (111 − 12 +
// 1, 28 − 9 + 1) and the message area 400 by 20.
const QRect kTitleRect(QPoint(12, 9), QPoint(111, 28));
const QRect kMessageRect(QPoint(110, 98), QPoint(509, 117));
constexpr QPoint kClosePos(489, 8);
constexpr QPoint kOkPos(315, 150);
constexpr QPoint kCancelPos(414, 150);

}  // namespace

CPickClrDlg::CPickClrDlg() = default;

CPngBtn* CPickClrDlg::AddButton(int nId, std::u16string_view normal, std::u16string_view over,
                                std::u16string_view down, QPoint pos, std::u16string_view text) {
    auto* pButton = new CPngBtn(this);
    // Only the position is given; the rectangle's size is left empty.
    pButton->Create({.normal = std::u16string(normal), .over = std::u16string(over),
                     .down = std::u16string(down), .nId = nId, .text = std::u16string(text),
                     .rc = QRect(pos, QSize())});
    return pButton;
}

bool CPickClrDlg::OnInitDialog() {
    m_background = CSkin::Instance().Image(u"msg_nr.png");
    if (m_background.isNull()) return false;

    SetWindowText(kTopWindowTitle);
    setFixedSize(m_background.size());
    CSkin::CentreOnOwner(*this, GetOwner());
    // A swatch already exists from an earlier initialisation, so controls are not created a second
    // time; only the background, size and position are refreshed.
    if (m_swatches[0]) return true;

    AddButton(IDC_PICKCLR_CLOSE, u"exit_nr.png", u"exit_ov.png", u"exit_ov.png", kClosePos, {});
    AddButton(static_cast<int>(IDOK), u"btn_nr.png", u"btn_ov.png", u"btn_nr.png", kOkPos, Text("tc_ok"));
    // Cancel, the close button and Escape all leave the picker without a colour.
    AddButton(static_cast<int>(IDCANCEL), u"btn_nr.png", u"btn_ov.png", u"btn_nr.png", kCancelPos, Text("tc_cancel"));
    for (int i = 0; i < kPresets; ++i) {
        auto* pSwatch = new CColorBtnDlg(this);
        // Swatch i sits at x = 90 + 48·i, so the seven 28-pixel squares span x 90 to 406 with
        // 20-pixel gaps, on the row at y 100.
        pSwatch->setGeometry(90 + 48 * i, 100, 28, 28);
        pSwatch->SetColor(kPresetColours[std::size_t(i)]);
        pSwatch->SetOpenMode(CColorBtnDlg::kOpenNever);
        pSwatch->SetIndex(i);
        // Only an exact match is selected; SetColor has already cut the colour to 24 bits so a
        // stray high byte cannot prevent it.
        pSwatch->SetSelected(kPresetColours[std::size_t(i)] == m_colour);
        m_swatches[std::size_t(i)] = pSwatch;
    }
    return true;
}

void CPickClrDlg::SelectSwatch(int nIndex) {
    // Leaves exactly the swatch at nIndex selected; every caller passes an index already checked
    // to lie in 0..6.
    for (int i = 0; i < kPresets; ++i) m_swatches[std::size_t(i)]->SetSelected(i == nIndex);
}

void CPickClrDlg::OnOK() {
    // The first selected swatch wins; with none selected m_colour keeps the colour given by
    // SetColor.
    for (CColorBtnDlg* pSwatch : m_swatches) {
        if (pSwatch->IsSelected()) {
            m_colour = pSwatch->GetColor();
            break;
        }
    }
    EndDialog(IDOK);
}

std::intptr_t CPickClrDlg::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        // Without its background there is nothing to show: the picker gives up at once.
        if (!OnInitDialog()) EndDialog(IDCANCEL);
        return 1;
    case WM_COLOR_BTN_RELEASED:
        // lParam carries the released swatch's index; it is used only while the swatches exist and
        // the index is in range.
        if (lParam >= 0 && lParam < kPresets && m_swatches[0]) SelectSwatch(static_cast<int>(lParam));
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            EndDialog(IDCANCEL);
            return 0;
        }
        break;
    case WM_COMMAND:
        // The control id sits in the low word of wParam.
        switch (LoWord(wParam)) {
        case IDOK:
            OnOK();
            return 0;
        case IDCANCEL:
        case IDC_PICKCLR_CLOSE:
            EndDialog(IDCANCEL);
            return 0;
        default:
            break;
        }
        break;
    default:
        break;
    }
    // Everything not consumed above, including keys other than Escape, goes to the base dialog.
    return CVxDialog::WindowProc(msg, wParam, lParam);
}

void CPickClrDlg::OnPaint(QPainter& dc) {
    dc.drawImage(0, 0, m_background);
    dc.setPen(CSkin::Color(kTextColour));
    dc.setFont(CSkin::Instance().Font());
    dc.drawText(kTitleRect, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdU16String(m_title));
    if (!m_message.empty()) {
        dc.drawText(kMessageRect, Qt::AlignLeft | Qt::TextWordWrap, QString::fromStdU16String(m_message));
    }
}

}  // namespace pexon
