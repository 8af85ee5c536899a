#include "installer/QuilletApp.h"

#include "installer/QuilletDlg.h"

namespace pexon::quillet {

CQuilletApp::CQuilletApp(QuilletEnv& env) : m_env(env) {}

bool CQuilletApp::InitInstance() {
    // The system's common controls need no registration here: the dialog has no controls.
    CQuilletDlg dlg(m_env);
    dlg.DoModal();
    return false;
}

}  // namespace pexon::quillet
