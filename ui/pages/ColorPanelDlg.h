// CColorPanelDlg: the full colour panel. A modal window with a palette of 40 colours, a
// spectrum bar, a preview square and R, G, B fields. A release over the palette or the bar
// takes the colour drawn under the pointer; typing in the fields sets the colour from them.
// OK answers the colour; Cancel, the close button, Escape and the window's own close leave it
// without one (IDCANCEL), so the swatch that opened it changes nothing.
#pragma once

#include "platform/Types.h"
#include "ui/framework/VxDialog.h"

#include <QRect>

#include <array>
#include <optional>
#include <string_view>

class QLineEdit;
class QImage;

namespace pexon {

// Control ids of the three fields.
inline constexpr int IDC_EDIT_R = 4101;
inline constexpr int IDC_EDIT_G = 4102;
inline constexpr int IDC_EDIT_B = 4103;
// The panel's close button (top right); OK and Cancel carry IDOK and IDCANCEL.
inline constexpr int IDC_COLORPANEL_CLOSE = 4104;

// A field's number as the panel reads it: leading decimal digits, an empty or non-numeric
// text being 0; very long numbers stop growing past any valid value.
unsigned ParseRgbField(std::u16string_view text);

class CColorPanelDlg final : public CVxDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 385;
    static constexpr int kHeight = 265;
    static constexpr int kPaletteRows = 5;
    static constexpr int kPaletteColumns = 8;

    CColorPanelDlg();

    void SetColor(ColorRef colour) { m_colour = colour; }
    ColorRef GetColor() const { return m_colour; }

    // Where things are, in client coordinates.
    static QRect PaletteCell(int nRow, int nColumn);
    static QRect SpectrumBar();
    static QRect PreviewSquare();
    QLineEdit* Field(int nId) const;

    // The panel as it is drawn (background, palette, bar, preview, labels), without the
    // child controls: colours are picked from it.
    QImage Render() const;

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;

private:
    void OnInitDialog();
    void Draw(QPainter& dc) const;
    bool IsPickArea(QPoint at) const;
    void PickAt(QPoint at);
    // All three fields as a colour; shows the warning and gives nothing when one is above 255.
    std::optional<ColorRef> ReadFields() const;
    void OnFieldChanged();
    void OnOK();

    ColorRef m_colour = 0x0000FF;
    std::array<QLineEdit*, 3> m_fields{};  // children of this window
    bool m_bWritingFields = false;
};

}  // namespace pexon
