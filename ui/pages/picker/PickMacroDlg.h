// CPickMacroDlg: the macro chooser. A modal window showing the macro folder as a tree; OK
// answers the chosen macro's id. The mouse button page opens it for its macro menu entry:
//
//     CPickMacroDlg dlg(host);
//     if (dlg.DoModal(pOwner) == IDOK) use(dlg.GetMacroId());
#pragma once

#include "ui/framework/VxDialog.h"

#include <cstdint>

namespace pexon {

class CPageHost;

class CPickMacroDlg : public CVxDialog {
    Q_OBJECT

public:
    explicit CPickMacroDlg(CPageHost& host);
    ~CPickMacroDlg() override;

    // The chosen macro's id (low 24 bits); valid after DoModal returned IDOK, 0 otherwise.
    std::uint32_t GetMacroId() const { return m_nMacroId; }

private:
    CPageHost& m_host;
    std::uint32_t m_nMacroId = 0;
};

}  // namespace pexon
