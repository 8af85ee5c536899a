/*
 * Loads the catalogue as the program does and prints it. By default the output is JSON, with the
 * boxes raised by DataInit under "messages"; with --summary it is a text summary given the number
 * of boxes.
 */
#include <cstdio>
#include <iostream>

#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"
#include "cli/CatalogueJson.h"
#include "cli/CatalogueSummary.h"
#include "cli/Commands.h"
#include "cli/CoreSetup.h"
#include "cli/PlainBoxRecorder.h"

namespace pexon::cli {

int RunCatalogueCommand(const Args& args) {
    const bool summary = args.size() == 1 && args[0] == "--summary";
    if (!args.empty() && !summary) {
        // Any argument other than a lone --summary is a usage error with exit code 2; a failed
        // write to standard output gives 1.
        std::fputs("usage: pexonctl catalogue [--summary]\n", stderr);
        return 2;
    }
    if (!FindProgramFolder()) return 1;
    Json out;
    {
        // The recorder catches the boxes that DataInit shows, so loading errors are collected into
        // the output.
        PlainBoxRecorder recorder;
        DataInit();
        if (summary) {
            std::cout << CatalogueSummary(gVar, hwParam, recorder.Messages().size());
            return std::cout.good() ? 0 : 1;
        }
        out = CatalogueJson(gVar, hwParam);
        out["messages"] = recorder.ToJson();
    }
    std::cout << out.dump(2) << '\n';
    return std::cout.good() ? 0 : 1;
}

}  // namespace pexon::cli
