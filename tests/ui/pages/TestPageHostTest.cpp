// The page host of the page tests records what a page asks, with the profile as it was at the
// time, and answers as the test says.
#include "tests/ui/pages/TestPageHost.h"

#include <gtest/gtest.h>

#include "app/TextTable.h"
#include "keys/FunctionName.h"
#include "macro/MacroRecord.h"

namespace pexon::test {
namespace {

// What the system page does when "one screen per notch" is ticked: store it at once, and
// with ApplyNow ask for the system settings to be applied.
void TickOneScreenPerNotch(CPageHost& host) {
    host.CurrentProfile().ms.sysParams.wheelLines = -1;
    if (host.ApplyNow()) host.RequestApply(DeviceFamily::Mouse, APPLY_SYSTEM);
}

TEST(TestPageHost, RecordsRequestsWithTheProfileAsItWas) {
    CTestPageHost host;
    host.profile.ms.sysParams.wheelLines = 3;
    TickOneScreenPerNotch(host);
    host.profile.ms.sysParams.wheelLines = 5;  // a later edit does not change the record

    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].family, DeviceFamily::Mouse);
    EXPECT_EQ(host.requests[0].flags, APPLY_SYSTEM);
    EXPECT_EQ(host.requests[0].profile.ms.sysParams.wheelLines, -1);
    EXPECT_FALSE(host.requests[0].dropped);

    // ApplyNow off: stored, not applied.
    host.applyNow = false;
    TickOneScreenPerNotch(host);
    EXPECT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.profile.ms.sysParams.wheelLines, -1);
}

TEST(TestPageHost, BusyWorkersDropAndProgressIsNeverAsked) {
    CTestPageHost host;
    host.busy[size_t(DeviceFamily::Keyboard)] = true;
    EXPECT_FALSE(host.RequestApply(DeviceFamily::Keyboard, APPLY_GENERAL | APPLY_LEDMATRIX));
    EXPECT_TRUE(host.ApplyBusy(DeviceFamily::Keyboard));
    EXPECT_TRUE(host.RequestApply(DeviceFamily::Pad, APPLY_PROGRESS | APPLY_GENERAL));
    ASSERT_EQ(host.requests.size(), 2u);
    EXPECT_TRUE(host.requests[0].dropped);
    EXPECT_EQ(host.requests[1].flags, APPLY_GENERAL);
    EXPECT_EQ(host.Accepted(), (std::vector<std::pair<DeviceFamily, uint32_t>>{{DeviceFamily::Pad, APPLY_GENERAL}}));
}

TEST(TestPageHost, RecordsKeyModesRateShowsAndNamesMacros) {
    CTestPageHost host;
    host.profile.ms.rate[0] = 0x125, host.profile.ms.rate[1] = 0x500, host.profile.ms.rate[2] = 0x1000;
    host.setModeResult = 0;
    EXPECT_EQ(host.SetMode(2), 0);
    host.ShowRateOfKeyMode();
    ASSERT_EQ(host.modeWrites.size(), 1u);
    EXPECT_EQ(host.modeWrites[0].keyMode, 2);
    EXPECT_EQ(host.modeWrites[0].rates, (std::array<uint32_t, 3>{0x125, 0x500, 0x1000}));
    EXPECT_EQ(host.rateShows, 1);

    Texts().LoadFromBytes("<text><config><tc_mac_def>Macro</tc_mac_def></config></text>");
    host.macros.Add(NewMacroRecord(u"Reload", 0x777));
    KeyEntry entry;
    entry.funid = MakeFunid(kKindMacro, 0);
    entry.dwMacroId = 0x777;
    EXPECT_EQ(FunctionName(entry, host.Names()), u"Macro - Reload");
    EXPECT_EQ(&host.MacroLibrary().List(), &host.macros);
    Texts().Clear();
}

}  // namespace
}  // namespace pexon::test
