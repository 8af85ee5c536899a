// Runs a command line through the shell, as a user would type it, and keeps what it printed
// on standard output and how it ended.
#pragma once

#include <stdio.h>
#include <sys/wait.h>

#include <string>

namespace pexon::test {

struct CommandRun {
    int exitCode = -1;  // -1: it could not be started or did not end normally
    std::string out;
};

inline CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    size_t n = 0;
    while ((n = ::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace pexon::test
