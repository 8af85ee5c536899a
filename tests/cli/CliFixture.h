// pexonctl and vexasim run as a user runs them: a copy of the reference program folder, a
// data folder and a device folder of their own, standard output and standard error kept
// apart.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"

namespace pexon::test {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class CliFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(PEXON_TEST_DATA, m_program.Path(), std::filesystem::copy_options::recursive);
        ::setenv("PEXON_PROGRAM_DIR", m_program.Path().c_str(), 1);
        ::setenv("PEXON_HIDPORT", HIDPORT_SIM_LIBRARY, 1);
        ::setenv("PEXON_SIM_DIR", m_devices.Path().c_str(), 1);
        ::setenv("XDG_DATA_HOME", m_home.Path().c_str(), 1);
        ::setenv("XDG_DESKTOP_DIR", m_home.Path().c_str(), 1);
        ::setenv("XDG_CURRENT_DESKTOP", "", 1);  // the desktop's own mouse settings stay untouched
        ::unsetenv("PEXON_HID_TRACE");
    }
    void TearDown() override {
        for (const char* name : {"PEXON_PROGRAM_DIR", "PEXON_HIDPORT", "PEXON_SIM_DIR", "XDG_DATA_HOME", "XDG_DESKTOP_DIR"}) {
            ::unsetenv(name);
        }
    }

    static std::string Quoted(const std::string& text) { return "'" + text + "'"; }

    CliRun Run(const std::string& program, const std::string& args) {
        const std::filesystem::path errFile = m_files / "stderr.txt";
        const CommandRun run = RunCommand(Quoted(program) + " " + args + " 2>" + Quoted(errFile.string()));
        return {run.exitCode, run.out, ReadText(errFile)};
    }
    CliRun Pexonctl(const std::string& args) { return Run(PEXONCTL_PATH, args); }
    CliRun Vexasim(const std::string& args) { return Run(VEXASIM_PATH, args); }

    // The decoded state of a virtual device.
    nlohmann::json State(const std::string& device) {
        const CliRun run = Vexasim("state " + device);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return nlohmann::json::parse(run.out, nullptr, false)["state"];
    }
    nlohmann::json Json(const CliRun& run) {
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return nlohmann::json::parse(run.out, nullptr, false);
    }

    // The data folder of the reference catalogue (its appdir).
    std::filesystem::path DataFolder() const { return m_home.Path() / "Pexon"; }

    TempFolder m_program{"cli-program"};
    TempFolder m_home{"cli-home"};
    TempFolder m_devices{"cli-devices"};
    TempFolder m_files{"cli-files"};
};

}  // namespace pexon::test
