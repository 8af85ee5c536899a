// Quillet's application object: runs the dialog, which does the whole job, and ends.
#pragma once

#include "installer/QuilletEnv.h"
#include "installer/window/WinApp.h"

namespace pexon::quillet {

class CQuilletApp : public CWinApp {
public:
    explicit CQuilletApp(QuilletEnv& env);
    // Runs CQuilletDlg modally, then gives false: there is no main window to keep running.
    bool InitInstance() override;

private:
    QuilletEnv& m_env;
};

}  // namespace pexon::quillet
