// Pexon: configures the Vexa mouse, keyboard and mouse pad.
#include "platform/BuildTreeFolder.h"
#include "ui/app/PexonApp.h"
#include "ui/main/GuiPlainBoxes.h"

#include <QApplication>

int main(int argc, char** argv) {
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
    return theApp.ExitInstance();
}
