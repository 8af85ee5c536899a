// The sub-commands of pexonctl. Each returns the process exit code: 0 on success, 1 when the
// job failed, 2 for a usage error. JSON goes to standard output, errors to standard error.
#pragma once

#include <string>
#include <vector>

namespace pexon::cli {

using Args = std::vector<std::string>;

int RunCatalogueCommand(const Args& args);
int RunTextsCommand(const Args& args);
int RunProfilesCommand(const Args& args);
int RunSetCommand(const Args& args);
int RunMacrosCommand(const Args& args);
int RunDevicesCommand(const Args& args);
int RunApplyCommand(const Args& args);
int RunWatchCommand(const Args& args);

}  // namespace pexon::cli
