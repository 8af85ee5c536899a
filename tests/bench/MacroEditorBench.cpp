// Opening the macro editor over a library of 2000 macros: reading the macro folder, building
// the window with its library tree and painting it once, as a user waits for it.
//   build/bin/macro_editor_bench
#include "app/TextTable.h"
#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"
#include "macro/MacroFiles.h"
#include "macro/MacroLibrary.h"
#include "macro/MacroSettings.h"
#include "platform/Text.h"
#include "ui/app/AppFont.h"
#include "ui/controls/TreeCtrlEx.h"
#include "ui/macro/MacroDlg.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QPixmap>

#include <filesystem>
#include <memory>

namespace {

using namespace pexon;

constexpr int kMacros = 2000;

class NoMessages final : public LibraryMessages {
public:
    void ShowMsg(std::u16string_view) override {}
    bool ConfirmMsg(std::u16string_view) override { return false; }
};

// A data folder with a library of kMacros macros of a few events each, made once.
void MakeLibrary() {
    std::string folder = (std::filesystem::temp_directory_path() / "pexon-editor-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) std::abort();
    gVar.DataFolder = folder;
    for (int n = 0; n < kMacros; ++n) {
        const std::u16string name = FormatU16("Macro %04d", n);
        MacroRecord record = NewMacroRecord(name, static_cast<uint32_t>(0x100000 + n));
        SetMacroEventAt(record, 0, {'A', 1, 30});
        SetMacroEventAt(record, 1, {'A', 0, 0});
        if (WriteMacroFile(MacroFolder() / (Utf16ToUtf8(name) + ".mck"), record)) std::abort();
    }
}

void BM_LoadLibrary(benchmark::State& state) {
    MacroList list;
    NoMessages messages;
    CMacroLibrary library(list, messages);
    for (auto _ : state) {
        library.Load();
        benchmark::DoNotOptimize(list.Count());
    }
    state.counters["macros"] = double(list.Count());
}
BENCHMARK(BM_LoadLibrary)->Unit(benchmark::kMillisecond);

// What the user waits for after the Macro button: the library tree read again from disk,
// the window with its controls, and its first picture.
void BM_OpenEditor(benchmark::State& state) {
    MacroList list;
    NoMessages messages;
    CMacroLibrary library(list, messages);
    library.Load();
    std::size_t rows = 0;
    for (auto _ : state) {
        CMacroDlg dlg(library);
        dlg.Create();
        const QPixmap picture = dlg.grab();
        benchmark::DoNotOptimize(picture.cacheKey());
        rows = dlg.LibraryTree()->GetCount();
        dlg.DestroyWindow();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gVar.ProgramFolder = PEXON_PROGRAM_FOLDER;
    if (DataInit() != 1) return 1;
    LoadTexts(gVar.ProgramFolder / "text.xml");
    if (CreateAppFont(u"DejaVu Sans", PEXON_PROGRAM_FOLDER) == 0) CreateFallbackFont();
    MakeLibrary();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::remove_all(gVar.DataFolder);
    return 0;
}
