#include <cstdio>
#include <iostream>

#include "catalogue/DataInit.h"
#include "catalogue/GlobalVars.h"
#include "cli/CatalogueJson.h"
#include "cli/Commands.h"
#include "cli/PlainBoxRecorder.h"
#include "platform/Folders.h"

namespace pexon::cli {

int RunCatalogueCommand(const Args& args) {
    if (!args.empty()) {
        std::fputs("usage: pexonctl catalogue\n", stderr);
        return 2;
    }
    gVar.ProgramFolder = ProgramFolderPath();
    Json out;
    {
        PlainBoxRecorder recorder;
        DataInit();
        out = CatalogueJson(gVar, hwParam);
        out["messages"] = recorder.ToJson();
    }
    std::cout << out.dump(2) << '\n';
    return std::cout.good() ? 0 : 1;
}

}  // namespace pexon::cli
