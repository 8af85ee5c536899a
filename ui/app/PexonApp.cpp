#include "ui/app/PexonApp.h"

#include "ui/controls/SkinMenu.h"

#include "app/Log.h"
#include "app/SkinMark.h"
#include "app/TextTable.h"
#include "app/startup/DataFolder.h"
#include "app/startup/StartupProblems.h"
#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"
#include "device/desktop/DesktopMouseSettings.h"
#include "platform/Folders.h"
#include "platform/LocalTime.h"
#include "platform/SingleInstance.h"
#include "platform/Text.h"
#include "platform/WindowMessageIds.h"
#include "platform/WindowMessages.h"
#include "ui/app/AppFont.h"
#include "ui/app/ExitRequests.h"
#include "ui/main/PexonDlg.h"
#include "ui/app/SingleInstanceChannel.h"

#include <QApplication>

#include <cstdio>


namespace pexon {

CPexonApp::CPexonApp() = default;

CPexonApp::~CPexonApp() { UnloadSkinmenu(); }

bool CPexonApp::InitInstance() {
    m_startEnd = StartEnd::NotStarted;

    gVar.ProgramFolder = ProgramFolderPath();
    // A missing or broken language file leaves every text empty; start-up goes on.
    LoadTexts(gVar.ProgramFolder / "text.xml");
    // Opens the log as soon as Debug is read; bad values show their own boxes.
    DataInit();
    // Without a catalogue every box above was about a missing value: say once what is wrong.
    if (const auto problem = CatalogueProblem(gVar.ProgramFolder)) {
        std::fprintf(stderr, "pexon: %s\n", problem->c_str());
        m_startEnd = StartEnd::NoCatalogue;
        return false;
    }

    LogWrite("--------------------------------------------------");
    const LocalTime now = GetLocalTime();
    LogWrite("Launch %04d-%d-%d:%dH, App Ver=%s", static_cast<int>(now.year),
             static_cast<int>(now.month), static_cast<int>(now.day), static_cast<int>(now.hour),
             Utf16ToUtf8(Text("tc_version")).c_str());

    // The mouse's apply writes the profile's desktop mouse settings through this backend; it
    // stays installed until the process ends.
    InstallDesktopMouseSettings();

    // Without the library there are no popup menus; nothing else changes.
    LoadSkinmenu();

    // A skin pack of another edition ends the program without a window (the check logs why);
    // whoever started it from a terminal or a service gets the reason on standard error.
    if (const auto problem = SkinPackProblem(gVar.ProgramFolder, Text("tc_title"))) {
        std::fprintf(stderr, "pexon: %s\n", problem->c_str());
        m_startEnd = StartEnd::SkinMismatch;
        return false;
    }

    MakeDataFolder();

    if (!TakeSingleInstance()) {
        m_startEnd = StartEnd::AlreadyRunning;
        return false;
    }

    if (!CreateAppFont(gVar.FontName, gVar.ProgramFolder)) CreateFallbackFont();
    m_bFontMade = true;
    QApplication::setFont(AppFont());

    RunMainWindow();
    m_startEnd = StartEnd::MainWindowClosed;
    return false;
}

int CPexonApp::ExitInstance() {
    if (hMutex) {
        hMutex->Stop();
        hMutex.reset();
    }
    // A start that ended early never made the font.
    if (m_bFontMade) {
        ReleaseAppFont();
        m_bFontMade = false;
    }
    LogWrite("Driver exit");
    return 0;
}

bool CPexonApp::TakeSingleInstance() {
    auto guard = std::make_unique<CSingleInstance>();
    const std::u16string name = MutexName(Text("tc_mutex"));
    switch (guard->Start(name)) {
    case InstanceLockResult::AlreadyExists:
        LogWrite("Mutex already exists");
        // The first instance finds its window by title and shows it; when none answers,
        // this start ends quietly all the same.
        guard->NotifyRunning();
        return false;
    case InstanceLockResult::Failed:
        // No private place for the guard: run unguarded rather than refuse to run.
        LogWrite("Mutex err=%s", Utf16ToUtf8(name).c_str());
        return true;
    case InstanceLockResult::Acquired:
        break;
    }
    guard->SetActivationHandler([this](std::uint32_t msg, std::uintptr_t wParam,
                                       std::intptr_t lParam) { OnActivation(msg, wParam, lParam); });
    hMutex = std::move(guard);
    return true;
}

void CPexonApp::OnActivation(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    const HWND hWnd = FindWindowByTitle(Text("tc_title"));
    if (hWnd) PostMessage(hWnd, msg, wParam, lParam);
}

void CPexonApp::RunMainWindow() {
    CPexonDlg dlg;
    // A signal or the session's end closes the program as its Exit command does.
    CExitRequests exitRequests([&dlg] { dlg.PostMessage(WM_COMMAND, kCmdExit, 0); });
    dlg.DoModal();
}

}  // namespace pexon
