#include "ui/app/PlaceholderDlg.h"

#include "app/Log.h"
#include "app/TextTable.h"
#include "catalogue/GlobalVars.h"
#include "ui/app/AppFont.h"
#include "ui/framework/MessageParams.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/Skin.h"

#include <QPainter>

namespace pexon {
namespace {

constexpr QSize kDefaultSize(525, 200);
constexpr std::intptr_t kActivationLParam = 515;

}  // namespace

// Joins the flagged families in a fixed order: with only MsFw and PadFw set, the result is "Mouse,
// Mouse pad".
std::u16string ConfiguredFamilies() {
    std::u16string families;
    auto add = [&families](bool bConfigured, std::u16string_view name) {
        if (!bConfigured) return;
        if (!families.empty()) families += u", ";
        families += name;
    };
    add(gVar.MsFw != 0, u"Mouse");
    add(gVar.KbFw != 0, u"Keyboard");
    add(gVar.PadFw != 0, u"Mouse pad");
    return families.empty() ? u"no device family" : families;
}

CPlaceholderDlg::CPlaceholderDlg() = default;

void CPlaceholderDlg::OnInitDialog() {
    LogWrite("Placeholder window open");
    SetWindowText(Text("tc_title"));
    m_background = CSkin::Instance().Image(u"msg_nr.png");
    // Without the background image the window falls back to 525 by 200.
    setFixedSize(m_background.isNull() ? kDefaultSize : m_background.size());
    CSkin::CentreOnOwner(*this, nullptr);
    auto* pExit = new CPngBtn(this);
    // The button is placed after the size is fixed, so width() - 36 puts it 36 pixels from the
    // right edge.
    pExit->Create({.normal = u"exit_nr.png", .over = u"exit_ov.png", .down = u"exit_ov.png",
                   .nId = IDC_PLACEHOLDER_EXIT, .rc = QRect(width() - 36, 12, 0, 0)});
}

std::intptr_t CPlaceholderDlg::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        OnInitDialog();
        return 1;
    case WM_TRAYICON:
        // Only lParam 515 counts as an activation; any other WM_TRAYICON is answered with 0 and
        // never reaches the base class.
        if (lParam == kActivationLParam) {
            ++m_nActivations;
            LogWrite("Activated by a second start");
            showNormal();
            raise();
            activateWindow();
        }
        return 0;
    case WM_COMMAND:
        if (LoWord(wParam) == IDC_PLACEHOLDER_EXIT) {
            EndDialog(IDCANCEL);
            return 0;
        }
        break;
    default:
        break;
    }
    return CVxDialog::WindowProc(msg, wParam, lParam);
}

void CPlaceholderDlg::OnPaint(QPainter& dc) {
    if (!m_background.isNull()) {
        dc.drawImage(0, 0, m_background);
    } else {
        dc.fillRect(rect(), QColor(0x12, 0x12, 0x12));
    }
    const QColor text(0xC8, 0xC8, 0xC8);
    // The title is drawn at size 22 in bold, and the lines below in the skin's default font.
    const QFont title = CSkin::Instance().Font(22, QFont::Bold);
    dc.setPen(text);
    dc.setFont(title);
    dc.drawText(QRect(24, 44, width() - 48, 34), Qt::AlignLeft | Qt::AlignVCenter,
                QString::fromStdU16String(Text("tc_title")));

    dc.setFont(CSkin::Instance().Font());
    const QString lines =
        QStringLiteral("Version %1\nConfigures: %2\n\nThe main window is not built yet; this window stands in for it.")
            .arg(QString::fromStdU16String(Text("tc_version")),
                 QString::fromStdU16String(ConfiguredFamilies()));
    // The body box starts below the title, keeps 24 pixels on each side and wraps the text to fit.
    dc.drawText(QRect(24, 86, width() - 48, height() - 100), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                lines);
}

}  // namespace pexon
