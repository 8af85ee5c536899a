// skinpack: draws the program's skin pack (every image the program names, plus the
// program icon) from the device catalogue into a program folder. The build runs it, so a
// fresh clone needs no binary images.
#include <QGuiApplication>
#include <QtGlobal>

#include <cstdio>
#include <string>

#include "SkinCatalogue.h"
#include "SkinWriter.h"

namespace {

constexpr const char* kUsage =
    "usage: skinpack CFG_INI LED_INI PROGRAM_FOLDER\n"
    "\n"
    "Draws the skin pack into PROGRAM_FOLDER/skins (and the program icon appico.ico into\n"
    "PROGRAM_FOLDER), with the device pictures laid out from CFG_INI and LED_INI. Files that\n"
    "already hold the same bytes are left untouched. skins/mak.skn is not written here.\n";

// Qt's note that it made up a runtime folder for the window-less platform says nothing
// about the pack; everything else Qt reports goes to standard error.
void FilterQtMessages(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || argv[1][0] == '-') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Nothing is shown: drawing only needs fonts, which the window-less platform provides.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(FilterQtMessages);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    std::string error;
    const auto catalogue = pexon::skinpack::ReadSkinCatalogue(argv[1], argv[2], error);
    if (!catalogue) {
        std::fprintf(stderr, "skinpack: %s\n", error.c_str());
        return 1;
    }
    pexon::skinpack::SkinPackStats stats;
    if (!pexon::skinpack::WriteSkinPack(argv[3], *catalogue, stats, error)) {
        std::fprintf(stderr, "skinpack: %s\n", error.c_str());
        return 1;
    }
    std::printf("skinpack: %d files written, %d unchanged in %s\n", stats.written, stats.unchanged, argv[3]);
    return 0;
}
