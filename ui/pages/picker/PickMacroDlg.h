// CPickMacroDlg: the macro chooser. A modal window showing the macro folder as a tree; OK
// answers the chosen macro's id. The mouse button page opens it for its macro menu entry:
//
//     CPickMacroDlg dlg(host);
//     if (dlg.DoModal(pOwner) == IDOK) use(dlg.GetMacroId());
#pragma once

#include "ui/framework/VxDialog.h"

#include <QImage>

#include <cstdint>

namespace pexon {

class CPageHost;
class CTreeCtrlEx;

inline constexpr int IDC_PICKMACRO_EXIT = 1120;

class CPickMacroDlg : public CVxDialog {
    Q_OBJECT

public:
    explicit CPickMacroDlg(CPageHost& host);
    ~CPickMacroDlg() override;

    // The chosen macro's id (low 24 bits); valid after DoModal returned IDOK, 0 otherwise.
    std::uint32_t GetMacroId() const { return m_nMacroId; }

    // The macro tree while the chooser is open (null otherwise).
    CTreeCtrlEx* MacroTree() const { return m_pTree; }

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;

private:
    bool OnInitDialog();
    void OnOK();

    CPageHost& m_host;
    std::uint32_t m_nMacroId = 0;
    QImage m_background;
    CTreeCtrlEx* m_pTree = nullptr;  // a child of this window
};

}  // namespace pexon
