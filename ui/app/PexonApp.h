// CPexonApp: the life of the program. InitInstance prepares, in a fixed order, everything the
// windows need (program folder, texts, catalogue and log, skinned-menu library, skin check,
// data folder, single instance, AppFont), then runs the main window modally; ExitInstance
// gives back what start-up took. The application object of the window library (QApplication)
// must exist before InitInstance runs.
#pragma once

#include <cstdint>
#include <memory>

namespace pexon {

class CSingleInstance;

class CPexonApp {
public:
    // How the last InitInstance ended.
    enum class StartEnd {
        NotStarted,
        MainWindowClosed,   // the normal end: the main window's modal run is over
        NoCatalogue,        // the program folder holds no Cfg.ini: the reason went to standard error
        SkinMismatch,       // the skin pack is missing or belongs to another edition: no window;
                            // the reason went to standard error
        AlreadyRunning,     // another instance runs; it was handed the activation
    };

    CPexonApp();
    virtual ~CPexonApp();
    CPexonApp(const CPexonApp&) = delete;
    CPexonApp& operator=(const CPexonApp&) = delete;

    // Start-up and the whole interactive life; always false, as the program ends when the
    // main window's modal run is over.
    bool InitInstance();
    // Undoes whatever InitInstance got to, also after its early ends; returns the exit code.
    int ExitInstance();

    StartEnd LastStartEnd() const { return m_startEnd; }

protected:
    // Step 13: constructs the main window, runs it modally and destroys it.
    virtual void RunMainWindow();
    // An activation from a second start: handed to the top-level window titled tc_title.
    virtual void OnActivation(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam);

private:
    // false when another instance holds the guard (that one has been activated).
    bool TakeSingleInstance();

    std::unique_ptr<CSingleInstance> hMutex;  // the single-instance guard, null until taken
    bool m_bFontMade = false;
    StartEnd m_startEnd = StartEnd::NotStarted;
};

}  // namespace pexon
