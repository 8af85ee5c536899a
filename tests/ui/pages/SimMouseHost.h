// The main window's page host over the virtual mouse, as the main window wires it: a mouse
// model found on the virtual devices (the test sets PEXON_HIDPORT and PEXON_SIM_DIR and reads
// the catalogue first), its apply worker, the profile store in gVar.DataFolder and a macro
// library. For tests of a page's change reaching the mouse.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "device/ApplyWorker.h"
#include "device/Dev8832.h"
#include "hidport/sim/SimControl.h"
#include "macro/MacroLibrary.h"
#include "profiles/ProfileStore.h"
#include "ui/pages/PageHost.h"

namespace pexon::test {

class SimMouseHost {
protected:
    // Points the HID library at the virtual devices, kept in folder/sim (made here, with
    // folder/data for the profiles), and returns their control.
    static std::unique_ptr<sim::CSimControl> UseVirtualDevices(const std::filesystem::path& folder) {
        ::setenv("PEXON_SIM_DIR", (folder / "sim").c_str(), 1);
        ::setenv("PEXON_HIDPORT", HIDPORT_SIM_LIBRARY, 1);
        std::filesystem::create_directories(folder / "sim");
        std::filesystem::create_directories(folder / "data");
        return std::make_unique<sim::CSimControl>(folder / "sim");
    }

    // Finds the virtual mouse and starts its worker; a fatal failure when it does not answer.
    void StartSimMouse() {
        mouse = std::make_unique<CDev8832>(gVar.MsFw, std::make_unique<CDrv8832>());
        ASSERT_EQ(mouse->GetDrv()->Init(kNoWindow), 1);
        ASSERT_EQ(mouse->GetDrv()->FindDev(), 1);
        StartApplyWorker(job, mouse.get());
        session = std::make_unique<CProfileSession>(gVar.DataFolder);
        store = &session->Store();
        library = std::make_unique<CMacroLibrary>(macros, m_messages);
        mainHost = std::make_unique<CMainPageHost>(*session, *library);
        mainHost->SetFamily(DeviceFamily::Mouse, {mouse.get(), &job});
    }
    // The worker stops before what it reads goes.
    void StopSimMouse() {
        StopApplyWorker(job);
        mainHost.reset();
        mouse.reset();
    }

    std::unique_ptr<CDev8832> mouse;
    ApplyJob job;
    MacroList macros;
    std::unique_ptr<CProfileSession> session;
    CProfileStore* store = nullptr;  // the session's
    std::unique_ptr<CMacroLibrary> library;
    std::unique_ptr<CMainPageHost> mainHost;

private:
    class NoMessages final : public LibraryMessages {
    public:
        void ShowMsg(std::u16string_view) override {}
        bool ConfirmMsg(std::u16string_view) override { return false; }
    };
    NoMessages m_messages;
};

}  // namespace pexon::test
