// Pexon: configures the Vexa mouse, keyboard and mouse pad.
#include "platform/BuildTreeFolder.h"
#include "ui/app/PexonApp.h"
#include "ui/main/GuiPlainBoxes.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kHelp =
    "usage: pexon [--help | --version]\n"
    "\n"
    "Opens the Pexon window, which sets up the Vexa mouse, keyboard and mouse pad. One\n"
    "instance runs per user: a second start shows the first one's window.\n"
    "\n"
    "The program reads Cfg.ini, Led.ini, text.xml and its skin pack from its program folder\n"
    "(the folder of the executable; PEXON_PROGRAM_DIR names another) and keeps the profiles\n"
    "and macros below $XDG_DATA_HOME (default ~/.local/share). pexonctl does the same work from\n"
    "the command line.\n"
    "\n"
    "Exit status: 0 when the window was closed, 1 when the program could not start (the\n"
    "reason is written to standard error).\n";

}  // namespace

int main(int argc, char** argv) {
    // Answered before any window system is needed.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("pexon %s\n", PEXON_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
    }
    // Started from the build tree, the program reads the program folder the build laid out.
    pexon::UseBuildTreeProgramFolder();
    // The windows are laid out in pixels of their skin images: scale them by the display's
    // exact factor rather than a rounded one (must be set before the application object).
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    // The program ends when its main window closes, not when its last window hides.
    QApplication::setQuitOnLastWindowClosed(false);

    pexon::InstallGuiPlainBoxes();
    pexon::CPexonApp theApp;
    theApp.InitInstance();
    const int exitCode = theApp.ExitInstance();
    using End = pexon::CPexonApp::StartEnd;
    const End end = theApp.LastStartEnd();
    return end == End::NoCatalogue || end == End::SkinMismatch ? 1 : exitCode;
}
