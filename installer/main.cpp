// Quillet: run by the product's installer near its end, with administrator rights. Waits for
// the installer to write the product's uninstall entry, records the installed size there, and
// ends. Its only output is the debugger output (standard error outside Windows).
#include "installer/InstallerAppId.h"
#include "installer/QuilletApp.h"
#include "installer/system/Clock.h"

#ifdef _WIN32
#include "installer/registry/WinRegistry.h"
#include "installer/system/Win32WindowFinder.h"
#else
#include "installer/registry/FileRegistry.h"
#include "installer/system/Settings.h"
#include "installer/system/WindowMarkers.h"
#endif

namespace {

int RunQuillet() {
    using namespace pexon::quillet;
    SteadyClock clock;
#ifdef _WIN32
    WinRegistry registry;
    Win32WindowFinder windowFinder;
#else
    const QuilletSettings settings = LoadSettings();
    FileRegistry registry(settings.registryRoot);
    MarkerWindowFinder windowFinder(settings.windowMarkerFolder);
#endif
    QuilletEnv env{clock, registry, windowFinder, std::u16string(InstallerAppId)};
    CQuilletApp app(env);
    return app.Run();
}

}  // namespace

#ifdef _WIN32
#include <windows.h>  // last: its macros must not reach our own headers

// A windows-subsystem program, so that no console window appears either.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return RunQuillet();
}
#else
int main() {
    return RunQuillet();
}
#endif
