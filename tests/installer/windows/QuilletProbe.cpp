// The test's own Windows program around Quillet's Windows build, run under Wine:
//
//   quillet_probe wizard SECONDS          shows a top-level window of class TWizardForm, prints
//                                         "ready" once it exists, and closes it after SECONDS
//   quillet_probe run [--limited] EXE     runs EXE as a debugger would, prints every debugger
//                                         output line as "debug: TEXT", then "exit: CODE" and
//                                         "elapsed-ms: N"; --limited runs it with the
//                                         Administrators group disabled, as a program started
//                                         without administrator rights
//   quillet_probe admins-only KEY         creates HKEY_LOCAL_MACHINE\KEY if needed and lets only
//                                         administrators change it (everyone may read it), as
//                                         Windows protects its own keys
//
// Output is UTF-8 on standard output; the exit code is 0 unless the probe itself failed.
#include <windows.h>
#include <sddl.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

int Fail(const char* what) {
    std::printf("probe failed: %s (error %lu)\n", what, ::GetLastError());
    std::fflush(stdout);
    return 2;
}

std::string Utf8(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// --- wizard ---------------------------------------------------------------------------------

LRESULT CALLBACK WizardProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        ::DestroyWindow(hWnd);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    }
}

int ShowWizard(unsigned nSeconds) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = WizardProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TWizardForm";
    if (::RegisterClassW(&wc) == 0) return Fail("RegisterClassW");
    HWND hWnd = ::CreateWindowExW(0, wc.lpszClassName, L"Setup", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 400, 300, nullptr, nullptr, wc.hInstance, nullptr);
    if (hWnd == nullptr) return Fail("CreateWindowExW");
    if (::SetTimer(hWnd, 1, nSeconds * 1000u, nullptr) == 0) return Fail("SetTimer");
    std::printf("ready\n");
    std::fflush(stdout);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    std::printf("closed\n");
    return 0;
}

// --- run ------------------------------------------------------------------------------------

// A copy of this process's token with the Administrators group only for denying.
HANDLE LimitedToken() {
    HANDLE hOwn = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ALL_ACCESS, &hOwn)) return nullptr;
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD cbSid = sizeof sid;
    HANDLE hLimited = nullptr;
    if (::CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sid, &cbSid)) {
        SID_AND_ATTRIBUTES disabled{sid, 0};
        if (!::CreateRestrictedToken(hOwn, DISABLE_MAX_PRIVILEGE, 1, &disabled, 0, nullptr, 0, nullptr, &hLimited)) {
            hLimited = nullptr;
        }
    }
    ::CloseHandle(hOwn);
    return hLimited;
}

// The text of an OUTPUT_DEBUG_STRING_EVENT, read from the debuggee.
std::wstring DebugText(HANDLE hProcess, const OUTPUT_DEBUG_STRING_INFO& info) {
    std::wstring text;
    const std::size_t n = info.nDebugStringLength;
    if (info.fUnicode) {
        std::vector<wchar_t> buffer(n);
        SIZE_T got = 0;
        if (::ReadProcessMemory(hProcess, info.lpDebugStringData, buffer.data(), n * sizeof(wchar_t), &got)) {
            text.assign(buffer.data(), got / sizeof(wchar_t));
        }
    } else {
        std::vector<char> buffer(n);
        SIZE_T got = 0;
        if (::ReadProcessMemory(hProcess, info.lpDebugStringData, buffer.data(), n, &got) && got > 0) {
            const int nWide = ::MultiByteToWideChar(CP_ACP, 0, buffer.data(), static_cast<int>(got), nullptr, 0);
            text.resize(static_cast<std::size_t>(nWide));
            ::MultiByteToWideChar(CP_ACP, 0, buffer.data(), static_cast<int>(got), text.data(), nWide);
        }
    }
    while (!text.empty() && (text.back() == L'\0' || text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
    return text;
}

int RunDebuggee(const wchar_t* exe, bool bLimited) {
    std::wstring commandLine = L"\"" + std::wstring(exe) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const ULONGLONG start = ::GetTickCount64();
    BOOL bStarted = FALSE;
    if (bLimited) {
        HANDLE hToken = LimitedToken();
        if (hToken == nullptr) return Fail("CreateRestrictedToken");
        bStarted = ::CreateProcessAsUserW(hToken, exe, commandLine.data(), nullptr, nullptr, FALSE,
                                          DEBUG_ONLY_THIS_PROCESS, nullptr, nullptr, &si, &pi);
        ::CloseHandle(hToken);
    } else {
        bStarted = ::CreateProcessW(exe, commandLine.data(), nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS, nullptr,
                                    nullptr, &si, &pi);
    }
    if (!bStarted) return Fail("CreateProcess");

    DWORD exitCode = 0;
    for (bool bDone = false; !bDone;) {
        DEBUG_EVENT event{};
        if (!::WaitForDebugEvent(&event, INFINITE)) return Fail("WaitForDebugEvent");
        DWORD continueStatus = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case OUTPUT_DEBUG_STRING_EVENT:
            std::printf("debug: %s\n", Utf8(DebugText(pi.hProcess, event.u.DebugString)).c_str());
            std::fflush(stdout);
            break;
        case CREATE_PROCESS_DEBUG_EVENT:
            if (event.u.CreateProcessInfo.hFile) ::CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            if (event.u.LoadDll.hFile) ::CloseHandle(event.u.LoadDll.hFile);
            break;
        case EXCEPTION_DEBUG_EVENT:
            // The loader's breakpoint is the debugger's to take; everything else is the program's.
            if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT) {
                continueStatus = DBG_EXCEPTION_NOT_HANDLED;
            }
            break;
        case EXIT_PROCESS_DEBUG_EVENT:
            exitCode = event.u.ExitProcess.dwExitCode;
            bDone = true;
            break;
        default:
            break;
        }
        ::ContinueDebugEvent(event.dwProcessId, event.dwThreadId, continueStatus);
    }
    const ULONGLONG elapsed = ::GetTickCount64() - start;
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    std::printf("exit: %lu\nelapsed-ms: %llu\n", exitCode, elapsed);
    return 0;
}

// --- admins-only ----------------------------------------------------------------------------

int AdminsOnly(const wchar_t* subKey, const wchar_t* sddl) {
    HKEY hKey = nullptr;
    // Changing the access list is all it asks, which the key's owner may do whatever the list says.
    LSTATUS status = ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       READ_CONTROL | WRITE_DAC, nullptr, &hKey, nullptr);
    if (status != ERROR_SUCCESS) {
        ::SetLastError(static_cast<DWORD>(status));
        return Fail("RegCreateKeyExW");
    }
    // Administrators: full access; everyone: read; nothing inherited from above.
    PSECURITY_DESCRIPTOR pSd = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1,
                                                               &pSd, nullptr)) {
        return Fail("ConvertStringSecurityDescriptorToSecurityDescriptorW");
    }
    status = ::RegSetKeySecurity(hKey, DACL_SECURITY_INFORMATION, pSd);
    ::LocalFree(pSd);
    ::RegCloseKey(hKey);
    if (status != ERROR_SUCCESS) {
        ::SetLastError(static_cast<DWORD>(status));
        return Fail("RegSetKeySecurity");
    }
    std::printf("protected\n");
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring verb = argc > 1 ? argv[1] : L"";
    if (verb == L"wizard" && argc == 3) return ShowWizard(static_cast<unsigned>(std::wcstoul(argv[2], nullptr, 10)));
    if (verb == L"run" && argc == 3) return RunDebuggee(argv[2], false);
    if (verb == L"run" && argc == 4 && std::wstring(argv[2]) == L"--limited") return RunDebuggee(argv[3], true);
    if (verb == L"admins-only" && argc == 3) return AdminsOnly(argv[2], L"D:P(A;CI;KA;;;BA)(A;CI;KR;;;WD)");
    if (verb == L"sddl" && argc == 4) return AdminsOnly(argv[2], argv[3]);
    std::printf("usage: quillet_probe wizard SECONDS | run [--limited] EXE | admins-only KEY\n");
    return 2;
}
