// Shared set-up of the mouse tests: a catalogue with the 0x3360 sensor (step codes are the
// 1-based step numbers: 500 = 1, 800 = 2, 1000 = 3, 1600 = 5, 3200 = 10, 5000 = 14,
// 8000 = 17, 12000 = 20, 24000 = 21), ten buttons in slots 1..10, and captured log lines
// and plain boxes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Log.h"
#include "app/LogHooks.h"
#include "catalogue/GlobalVars.h"
#include "catalogue/Sensors.h"
#include "macro/MacroRecord.h"
#include "tests/device/MacroTestSupport.h"
#include "platform/PlainBox.h"
#include "platform/Text.h"
#include "profiles/Profile.h"

namespace pexon::test {

class MouseCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the CatalogueVars part of gVar is reset through this reference; the other globals
        // are reset one by one below.
        static_cast<CatalogueVars&>(gVar) = CatalogueVars{};
        BuildSensorDpiTables();
        SensorCfg& s = gVar.sensorCfg[0];
        s.sensorId = 0x3360;
        s.levelCount = 6;
        s.defaultLevel = 1;
        s.modeCount = 3;
        for (int mode = 0; mode < kMouseKeyModes; ++mode)
            for (int k = 0; k < 10; ++k) gVar.ms.keyTable[mode][k].nMatrixIndex = k + 1;
        gVar.pSensorCfg = &s;
        gVar.nCurSensorId = 0x3360;
        gVar.MacProtocol = 1;
        hwParam = HwParam{};
        hwParam.nMacroBufferSize = 128;
        hwParam.nMacroSlots = 64;

        LogReset();
        // The first four characters of each debug line are cut off, so Logged compares the message
        // text alone.
        SetLogDebugOutput([this](std::string_view line) { m_log.emplace_back(line.substr(4)); });
        LogOpen(1);
        // The previous box handler is kept and restored in TearDown; boxes are recorded in UTF-8
        // as caption, colon and text.
        m_previousBox = SetPlainBoxHandler([this](std::u16string_view caption, std::u16string_view text) {
            m_boxes.push_back(Utf16ToUtf8(caption) + ": " + Utf16ToUtf8(text));
        });
    }
    void TearDown() override {
        SetPlainBoxHandler(m_previousBox);
        LogReset();
        SetLogDebugOutput({});
    }

    bool Logged(const std::string& line) const { return std::find(m_log.begin(), m_log.end(), line) != m_log.end(); }

    std::vector<std::string> m_log;
    std::vector<std::string> m_boxes;

private:
    PlainBoxHandler m_previousBox;
};

// Only funid is set; every other field keeps the KeyEntry defaults.
inline KeyEntry Function(uint32_t kind, uint32_t value) {
    KeyEntry e;
    e.funid = MakeFunid(kind, value);
    return e;
}

// A macro key is kind kKindMacro with value 0, and the macro it runs is chosen by dwMacroId.
inline KeyEntry MacroKey(uint32_t macroId) {
    KeyEntry e = Function(kKindMacro, 0);
    e.dwMacroId = macroId;
    return e;
}

// Reads four bytes at 'at' as a little-endian word; the caller must keep at + 3 inside the vector.
inline uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

}  // namespace pexon::test
