// CKeyFunPickDlg: the function picker of one keyboard key. A modal window offering four kinds
// of function: a captured key stroke or combination, a macro from the macro folder, a media or
// launch function, or the key's default function. The keyboard page opens it:
//
//     CKeyFunPickDlg dlg(host, nKeyIndex, host.CurrentProfile().kb.keys[nKeyIndex]);
//     if (dlg.DoModal(pOwner) == IDOK) store(dlg.GetResult());
#pragma once

#include "keys/KeyEntry.h"
#include "ui/framework/VxDialog.h"

namespace pexon {

class CPageHost;

class CKeyFunPickDlg : public CVxDialog {
    Q_OBJECT

public:
    // nKeyIndex: the key's index in the keyboard's key table; current: its entry now.
    CKeyFunPickDlg(CPageHost& host, int nKeyIndex, const KeyEntry& current);
    ~CKeyFunPickDlg() override;

    // The chosen entry; valid after DoModal returned IDOK (the current entry unchanged when
    // OK came before any category was chosen).
    const KeyEntry& GetResult() const { return m_result; }

private:
    CPageHost& m_host;
    int m_nKeyIndex = 0;
    KeyEntry m_result;
};

}  // namespace pexon
