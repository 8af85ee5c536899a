/*
 * Runs the modal macro chooser. WindowProc builds it on WM_INITDIALOG, and both OK and a double
 * click on a macro go through OnOK. OnOK stores the selected macro's id and closes with IDOK, or
 * shows a tip and stays open when no macro is selected.
 */
#include "ui/pages/picker/PickMacroDlg.h"

#include "app/TextTable.h"
#include "platform/PlainBox.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/Skin.h"
#include "ui/controls/TreeCtrlEx.h"
#include "ui/framework/MessageParams.h"
#include "ui/pages/PageHost.h"
#include "ui/pages/picker/KeyFunPickDlg.h"
#include "ui/pages/picker/MacroFolderTree.h"
#include "ui/pages/picker/PickerWindow.h"

#include <QPainter>

namespace pexon {
namespace {

// QRect takes a width and height here, so the tree spans x 50 to 489 and y 60 to 279.
const QRect kTreeRect(50, 60, 440, 220);
const QRect kTitleRect(52, 36, 198, 20);

}  // namespace

CPickMacroDlg::CPickMacroDlg(CPageHost& host) : m_host(host) {}

CPickMacroDlg::~CPickMacroDlg() = default;

bool CPickMacroDlg::OnInitDialog() {
    m_background = OpenOnPickerBackground(*this);
    if (m_background.isNull()) return false;
    // The id is reset on each open, so a chooser closed by Cancel answers 0 even when an earlier
    // open chose a macro.
    m_nMacroId = 0;
    // The buttons and the tree are made on the first open only. The tree is refilled from disk on
    // every open, so files added in between show up.
    if (!m_pTree) {
        const auto add = [this](BtnDesc desc) {
            desc.pParentBkg = &m_background;
            (new CPngBtn(this))->Create(desc);
        };
        add({.normal = u"exit_nr.png", .over = u"exit_ov.png", .down = u"exit_ov.png", .nId = IDC_PICKMACRO_EXIT,
             .rc = QRect(500, 12, 22, 22)});
        add({.normal = u"btn_nr.png", .over = u"btn_ov.png", .down = u"btn_nr.png", .nId = int(IDOK),
             .text = Text("tc_ok"), .rc = QRect(230, 302, 148, 29)});
        m_pTree = new CTreeCtrlEx(this);
        m_pTree->Create(kTreeRect, IDC_PICK_MACRO_TREE);
        m_pTree->SetParentBackground(m_background);
    }
    FillMacroFolderTree(*m_pTree, m_host.Macros());
    return true;
}

void CPickMacroDlg::OnOK() {
    const std::optional<std::uint32_t> id = SelectedMacroId(*m_pTree);
    if (!id) {
        PlainBox(u"Tips", Text("tc_macro_msg1"));
        return;
    }
    m_nMacroId = *id;
    EndDialog(IDOK);
}

std::intptr_t CPickMacroDlg::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        // Without its background there is nothing to show: the chooser gives up at once.
        if (!OnInitDialog()) EndDialog(IDCANCEL);
        return 1;
    // An lParam of 0 is taken as no item. A double click on a folder selects no macro and is
    // ignored, without raising the tip.
    case WM_TREE_ITEM_DBLCLK:
        // A double click on a macro chooses it, as OK would.
        if (lParam != 0 && SelectedMacroId(*m_pTree)) OnOK();
        return 0;
    case WM_COMMAND:
        switch (LoWord(wParam)) {
        case IDOK:
            OnOK();
            return 0;
        case IDCANCEL:
        case IDC_PICKMACRO_EXIT:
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

void CPickMacroDlg::OnPaint(QPainter& dc) {
    dc.drawImage(0, 0, m_background);
    dc.setPen(CSkin::Color(CSkin::Instance().TextColor()));
    dc.setFont(CSkin::Instance().Font());
    dc.drawText(kTitleRect, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdU16String(Text("tc_macro_list")));
}

}  // namespace pexon
