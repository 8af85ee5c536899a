/*
 * Runs the modal full colour panel. It is a fixed-size window whose background, 40-cell palette,
 * horizontal spectrum bar, preview square and R/G/B labels are painted by Draw, with OK, Cancel
 * and close buttons and three line edits as children. Draw serves both painting and Render, so a
 * release over the palette or the bar reads its colour from an offscreen copy of exactly what is
 * shown. Picked colours go into the fields under m_bWritingFields, and typed text goes the other
 * way through ReadFields; after IDOK, m_colour is what GetColor answers.
 */
#include "ui/pages/ColorPanelDlg.h"

#include "app/TextTable.h"
#include "platform/PlainBox.h"
#include "ui/framework/MessageParams.h"
#include "ui/framework/VirtualKeys.h"
#include "ui/controls/PngBtn.h"
#include "ui/pages/ColorPickSkin.h"
#include "ui/controls/Skin.h"

#include <QImage>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>

#include <limits>

namespace pexon {
namespace {

constexpr ColorRef kBackground = 0x0F0F0F;
constexpr uint32_t kFrameArgb = 0xFF3A3A3A;
constexpr uint32_t kPreviewOutlineArgb = 0xFFC8C8C8;
constexpr ColorRef kLabelColour = 0xC8C8C8;

// Row by row, left to right (0xAARRGGBB).
constexpr std::array<uint32_t, 40> kPalette = {
    0xFFFFFFFF, 0xFFFFC0C0, 0xFFFFE0C0, 0xFFFFFFC0, 0xFFC0FFC0, 0xFFC0FFFF, 0xFFC0C0FF, 0xFFFFC0FF,
    0xFFE0E0E0, 0xFFFF8080, 0xFFFFE080, 0xFFFFFF80, 0xFF80FF80, 0xFF80FFFF, 0xFF8080FF, 0xFFFF80FF,
    0xFFC0C0C0, 0xFFFF0000, 0xFFFFC000, 0xFFFFFF00, 0xFF00FF00, 0xFF00FFFF, 0xFF0000FF, 0xFFFF69B4,
    0xFF808080, 0xFFC00000, 0xFFFF8000, 0xFFC0C000, 0xFF00C000, 0xFF00C0C0, 0xFF0000C0, 0xFFC000C0,
    0xFF404040, 0xFF800000, 0xFF804000, 0xFF808000, 0xFF008000, 0xFF008080, 0xFF000080, 0xFF800080,
};

struct GradientStop {
    double position;
    uint32_t argb;
};
constexpr std::array<GradientStop, 7> kSpectrum = {{
    {0.0, 0xFF0000FF}, {0.15, 0xFF670874}, {0.3, 0xFFFF0080}, {0.45, 0xFFFF8000},
    {0.6, 0xFFFFFF00}, {0.75, 0xFF00FF00}, {1.0, 0xFFFF0000},
}};

constexpr int kFieldIds[3] = {IDC_EDIT_R, IDC_EDIT_G, IDC_EDIT_B};
constexpr const char* kFieldLabels[3] = {"R", "G", "B"};
const QRect kFieldRects[3] = {QRect(QPoint(300, 110), QPoint(354, 129)),
                              QRect(QPoint(300, 138), QPoint(354, 157)),
                              QRect(QPoint(300, 166), QPoint(354, 185))};
// OK above Cancel, right of the spectrum bar and below the fields.
const QRect kOkRect(QPoint(265, 193), QPoint(364, 216));
const QRect kCancelRect(QPoint(265, 221), QPoint(364, 244));
// Top right, above the preview square.
const QRect kCloseRect(QPoint(CColorPanelDlg::kWidth - 26, 4), QSize(20, 15));

constexpr char16_t kTooLargeText[] = u"The maximum RGB value is 255.";

}  // namespace

unsigned ParseRgbField(std::u16string_view text) {
    // Past this no value can become valid again; stop before the number wraps.
    constexpr unsigned kCeiling = std::numeric_limits<unsigned>::max() / 10 - 9;
    unsigned value = 0;
    for (char16_t c : text) {
        // Reading stops at the first non-digit: "12a3" reads as 12, and "" or "x" reads as 0.
        if (c < u'0' || c > u'9') break;
        if (value < kCeiling) value = value * 10 + unsigned(c - u'0');
    }
    return value;
}

CColorPanelDlg::CColorPanelDlg() = default;

QRect CColorPanelDlg::PaletteCell(int nRow, int nColumn) {
    // Cells are 20×19 on a 30×29 pitch: row 1, column 2 starts at (90, 54).
    return QRect(30 + 30 * nColumn, 25 + 29 * nRow, 20, 19);
}

QRect CColorPanelDlg::SpectrumBar() { return QRect(30, 185, 230, 60); }

QRect CColorPanelDlg::PreviewSquare() { return QRect(292, 25, 70, 70); }

QLineEdit* CColorPanelDlg::Field(int nId) const {
    for (int i = 0; i < 3; ++i) {
        if (kFieldIds[i] == nId) return m_fields[i];
    }
    return nullptr;
}

void CColorPanelDlg::OnInitDialog() {
    SetWindowText(kTopWindowTitle);
    setFixedSize(kWidth, kHeight);
    CSkin::CentreOnOwner(*this, GetOwner());

    // The children are made only on the first init, so a repeated WM_INITDIALOG only refills the
    // fields.
    if (!m_fields[0]) {
        auto* pOk = new CPngBtn(this);
        pOk->Create({.normal = u"btn_nr.png", .over = u"btn_ov.png", .down = u"btn_nr.png",
                     .nId = static_cast<int>(IDOK), .text = Text("tc_ok"), .rc = kOkRect});
        auto* pCancel = new CPngBtn(this);
        pCancel->Create({.normal = u"btn_nr.png", .over = u"btn_ov.png", .down = u"btn_nr.png",
                         .nId = static_cast<int>(IDCANCEL), .text = Text("tc_cancel"), .rc = kCancelRect});
        auto* pClose = new CPngBtn(this);
        pClose->Create({.normal = u"exit_nr.png", .over = u"exit_ov.png", .down = u"exit_ov.png",
                        .nId = IDC_COLORPANEL_CLOSE, .rc = kCloseRect});
        for (int i = 0; i < 3; ++i) {
            auto* pField = new QLineEdit(this);
            pField->setObjectName(QString::number(kFieldIds[i]));
            pField->setGeometry(kFieldRects[i]);
            CSkin::Instance().StyleField(*pField);
            // Every change, whether typed or set by code, arrives here; m_bWritingFields tells the
            // two apart.
            connect(pField, &QLineEdit::textChanged, this, [this] { OnFieldChanged(); });
            m_fields[i] = pField;
        }
    }
    // The fields start with the colour the panel opened with.
    m_bWritingFields = true;
    m_fields[0]->setText(QString::number(RedOf(m_colour)));
    m_fields[1]->setText(QString::number(GreenOf(m_colour)));
    m_fields[2]->setText(QString::number(BlueOf(m_colour)));
    m_bWritingFields = false;
}

std::intptr_t CColorPanelDlg::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        OnInitDialog();
        return 1;
    case WM_LBUTTONDOWN:
        // A press where colours are picked must not start moving the window.
        if (IsPickArea(QPoint(ParamX(lParam), ParamY(lParam)))) return 0;
        break;
    case WM_LBUTTONUP: {
        const QPoint at(ParamX(lParam), ParamY(lParam));
        // A release anywhere else does nothing and is not passed on to the base dialog.
        if (IsPickArea(at)) PickAt(at);
        return 0;
    }
    case WM_KEYDOWN:
        // Escape leaves the panel as Cancel does, also from inside a field.
        if (wParam == VK_ESCAPE) {
            EndDialog(IDCANCEL);
            return 0;
        }
        break;
    case WM_COMMAND:
        // The low word of wParam is the id of the control that sent the command.
        switch (LoWord(wParam)) {
        case IDOK:
            OnOK();
            return 0;
        case IDCANCEL:
        case IDC_COLORPANEL_CLOSE:
            EndDialog(IDCANCEL);
            return 0;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return CVxDialog::WindowProc(msg, wParam, lParam);
}

bool CColorPanelDlg::IsPickArea(QPoint at) const {
    // The bar and the 40 cells are the only pick areas; the gaps between cells, the preview and
    // the fields are not.
    if (SpectrumBar().contains(at)) return true;
    for (int r = 0; r < kPaletteRows; ++r) {
        for (int c = 0; c < kPaletteColumns; ++c) {
            if (PaletteCell(r, c).contains(at)) return true;
        }
    }
    return false;
}

void CColorPanelDlg::PickAt(QPoint at) {
    // The colour actually drawn under the pointer, blending of the bar included.
    const QImage image = Render();
    // Render is the size of the window, and at lies inside a pick area, so the pixel looked up is
    // always inside the image.
    m_colour = ToColorRef(image.pixelColor(at));
    m_bWritingFields = true;
    m_fields[0]->setText(QString::number(RedOf(m_colour)));
    m_fields[1]->setText(QString::number(GreenOf(m_colour)));
    m_fields[2]->setText(QString::number(BlueOf(m_colour)));
    m_bWritingFields = false;
    Invalidate();
}

std::optional<ColorRef> CColorPanelDlg::ReadFields() const {
    unsigned values[3] = {};
    for (int i = 0; i < 3; ++i) {
        // A field that has not been created yet reads as 0.
        values[i] = m_fields[i] ? ParseRgbField(m_fields[i]->text().toStdU16String()) : 0;
    }
    // Example: an R field of "300" makes this true, so the whole colour is refused and m_colour
    // keeps its value.
    if (values[0] > 255 || values[1] > 255 || values[2] > 255) {
        PlainBox(u"Warning", kTooLargeText);
        return std::nullopt;
    }
    // Each value is at most 255 here, so the narrowing keeps it unchanged.
    return MakeRgb(uint8_t(values[0]), uint8_t(values[1]), uint8_t(values[2]));
}

void CColorPanelDlg::OnFieldChanged() {
    // The panel writing a picked colour into the fields is no typing.
    if (m_bWritingFields) return;
    // While a field holds more than 255, the warning appears at every change and the preview keeps
    // the last valid colour.
    if (const auto colour = ReadFields()) {
        m_colour = *colour;
        Invalidate();
    }
}

void CColorPanelDlg::OnOK() {
    // When the colour is refused, the panel stays open so the value can be corrected.
    if (const auto colour = ReadFields()) {
        m_colour = *colour;
        EndDialog(IDOK);
    }
}

QImage CColorPanelDlg::Render() const {
    // The image is premultiplied ARGB at the window's size, so client coordinates index it
    // directly.
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter dc(&image);
    Draw(dc);
    return image;
}

void CColorPanelDlg::OnPaint(QPainter& dc) { Draw(dc); }

void CColorPanelDlg::Draw(QPainter& dc) const {
    const QRect all(0, 0, kWidth, kHeight);
    dc.fillRect(all, CSkin::Color(kBackground));
    dc.setPen(FromArgb(kFrameArgb));
    dc.setBrush(Qt::NoBrush);
    dc.drawRect(all.adjusted(0, 0, -1, -1));

    for (int r = 0; r < kPaletteRows; ++r) {
        for (int c = 0; c < kPaletteColumns; ++c) {
            // The index r * 8 + c walks the table row by row; 5 rows of 8 columns use all 40
            // entries.
            dc.fillRect(PaletteCell(r, c), FromArgb(kPalette[std::size_t(r * kPaletteColumns + c)]));
        }
    }

    const QRect bar = SpectrumBar();
    // The gradient runs along x only, from the bar's left edge to one past its right edge, so a
    // colour depends only on its column.
    QLinearGradient gradient(bar.left(), 0, bar.left() + bar.width(), 0);
    for (const GradientStop& stop : kSpectrum) gradient.setColorAt(stop.position, FromArgb(stop.argb));
    dc.fillRect(bar, gradient);

    const QRect preview = PreviewSquare();
    dc.setPen(FromArgb(kPreviewOutlineArgb));
    // The outline sits on the square's edge, and the fill, one pixel inside, leaves it visible.
    dc.drawRect(preview.adjusted(0, 0, -1, -1));
    dc.fillRect(preview.adjusted(1, 1, -1, -1), CSkin::Color(m_colour));

    dc.setPen(CSkin::Color(kLabelColour));
    dc.setFont(CSkin::Instance().Font());
    for (int i = 0; i < 3; ++i) {
        const QRect& field = kFieldRects[i];
        // Each label ends 6 pixels left of its field and is right-aligned in a 15-pixel box.
        const QRect label(QPoint(field.left() - 20, field.top()), QPoint(field.left() - 6, field.bottom()));
        dc.drawText(label, Qt::AlignRight | Qt::AlignVCenter, QString::fromLatin1(kFieldLabels[i]));
    }
}

}  // namespace pexon
