// CPickClrDlg: the preset picker. A modal window on the message background offering seven
// fixed colours; the selected swatch's colour is the answer of OK. Cancel, the close button
// and Escape leave it without a colour (IDCANCEL).
#pragma once

#include "platform/Types.h"
#include "ui/framework/VxDialog.h"

#include <QImage>

#include <array>
#include <string>
#include <string_view>

namespace pexon {

class CColorBtnDlg;
class CPngBtn;

// Control ids of the picker's buttons.
inline constexpr int IDC_PICKCLR_CLOSE = 1001;

class CPickClrDlg final : public CVxDialog {
    Q_OBJECT

public:
    static constexpr int kPresets = 7;

    CPickClrDlg();

    void SetTitle(std::u16string title) { m_title = std::move(title); }
    // The colour the swatch shows now: its preset comes up selected (none when no preset is
    // that colour, and OK then answers the colour unchanged).
    void SetColor(ColorRef colour) { m_colour = colour & 0xFFFFFF; }
    void SetMessage(std::u16string message) { m_message = std::move(message); }
    ColorRef GetColor() const { return m_colour; }

    // The swatches while the picker is open (null otherwise).
    CColorBtnDlg* Swatch(int i) const { return m_swatches[std::size_t(i)]; }

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;

private:
    bool OnInitDialog();
    CPngBtn* AddButton(int nId, std::u16string_view normal, std::u16string_view over,
                       std::u16string_view down, QPoint pos, std::u16string_view text);
    void SelectSwatch(int nIndex);
    void OnOK();

    std::u16string m_title = u"Tips";
    std::u16string m_message;
    ColorRef m_colour = 0x0000FF;
    QImage m_background;
    std::array<CColorBtnDlg*, kPresets> m_swatches{};  // children of this window
};

}  // namespace pexon
