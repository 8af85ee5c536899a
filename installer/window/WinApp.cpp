/*
 * Runs the application; InitInstance's result is ignored, and ExitInstance supplies the exit code.
 */
#include "installer/window/WinApp.h"

namespace pexon::quillet {

int CWinApp::ExitInstance() {
    return 0;
}

int CWinApp::Run() {
    InitInstance();
    return ExitInstance();
}

}  // namespace pexon::quillet
