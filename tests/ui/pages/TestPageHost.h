// A page host for page tests: a real profile, a real macro list and library (in memory; a
// test that walks the library points gVar.DataFolder at a folder of its own), the program's
// function names over them, and a record of everything a page asked of the devices. The test
// decides whether ApplyNow is on, which workers are busy, which devices are connected and
// what SetMode answers.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "macro/MacroLibrary.h"
#include "profiles/Profile.h"
#include "tests/macro/LibraryFixture.h"
#include "ui/pages/PageHost.h"

namespace pexon::test {

class CTestPageHost final : public CPageHost {
public:
    struct ApplyRequest {
        DeviceFamily family;
        uint32_t flags;
        Profile profile;  // the current profile as it was when the page asked
        bool dropped;     // asked while that family's worker was busy
    };
    struct ModeWrite {
        int keyMode;
        std::array<uint32_t, kProMsKeyModes> rates;
    };

    CTestPageHost() {
        profile.dwMagicNumber = kProfileMagic;
        profile.profileId = 0x123456;
    }

    // ---- what the test sets ----
    Profile profile{};
    int profilePosition = 1;  // where `profile` stands in the profile list
    MacroList macros;
    bool applyNow = true;
    bool busy[4] = {};       // by DeviceFamily
    bool connected[4] = {};  // by DeviceFamily
    CHidDev* models[4] = {};
    int setModeResult = 1;

    // ---- what the pages did ----
    std::vector<EditResult> edits;  // every edit a page made, stored or refused
    std::vector<ApplyRequest> requests;
    std::vector<ModeWrite> modeWrites;
    int rateShows = 0;
    // What the library's operations showed and asked (questions are confirmed unless the
    // test clears libraryMessages.confirm).
    RecordingMessages libraryMessages;

    // The requests that went through, as (family, flags).
    std::vector<std::pair<DeviceFamily, uint32_t>> Accepted() const {
        std::vector<std::pair<DeviceFamily, uint32_t>> accepted;
        for (const ApplyRequest& r : requests) {
            if (!r.dropped) accepted.emplace_back(r.family, r.flags);
        }
        return accepted;
    }

    Profile& CurrentProfile() override { return profile; }
    int CurrentProfilePosition() const override { return profilePosition; }
    // As the session does it: on a copy, taken only when the edit stores it.
    EditResult Edit(const ProfileEditFn& edit, const void* /*pOrigin*/) override {
        if (profile.profileId == 0) return edits.emplace_back(EditResult::Refused(u"No profile is loaded"));
        Profile copy = profile;
        EditResult result = edit(copy);
        if (result) profile = copy;
        return edits.emplace_back(std::move(result));
    }
    const MacroList& Macros() const override { return macros; }
    CMacroLibrary& MacroLibrary() override { return m_library; }
    const FunctionNameSources& Names() const override { return m_names; }
    bool ApplyNow() const override { return applyNow; }
    bool ApplyBusy(DeviceFamily family) const override { return busy[Index(family)]; }
    CHidDev* Model(DeviceFamily family) const override { return models[Index(family)]; }
    bool IsConnected(DeviceFamily family) const override { return connected[Index(family)]; }
    int SetMode(int keyMode) override {
        modeWrites.push_back({keyMode, {profile.ms.rate[0], profile.ms.rate[1], profile.ms.rate[2]}});
        return setModeResult;
    }
    void ShowRateOfKeyMode() override { ++rateShows; }

protected:
    bool Request(DeviceFamily family, uint32_t flags) override {
        const bool dropped = busy[Index(family)];
        requests.push_back({family, flags, profile, dropped});
        return !dropped;
    }

private:
    static size_t Index(DeviceFamily family) { return static_cast<size_t>(family); }

    CMacroLibrary m_library{macros, libraryMessages};
    CProgramNameSources m_names{macros};
};

}  // namespace pexon::test
