// The application object: the program's work begins in InitInstance and its exit code comes
// from ExitInstance.
#pragma once

namespace pexon::quillet {

class CWinApp {
public:
    virtual ~CWinApp() = default;

    // Does the application's work (typically running a modal dialog). Gives false when the
    // program should end without a main-window loop, which is all this layer offers.
    virtual bool InitInstance() = 0;
    // Gives the exit code; the framework's default is 0.
    virtual int ExitInstance();

    // InitInstance, then ExitInstance's exit code.
    int Run();
};

}  // namespace pexon::quillet
