/*
 * Holds the built-in DPI step lists and default DPI levels of each known sensor, copies the step
 * lists into gVar.sensorDpiTable, and looks sensors up by id. BuildSensorDpiTables has to run
 * before the SENSOR_n sections are read, because ReadSensorSection rejects any id FindDpiTable
 * does not know. set_cur_sensor then points gVar.pSensorCfg at the matching configuration, and the
 * step and menu helpers read the tables by id. An id of 0 finds nothing in every lookup.
 */
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "app/Log.h"
#include "catalogue/Sensors.h"
#include "platform/PlainBox.h"
#include "platform/Text.h"

namespace pexon {
namespace {

// The one sensor whose device codes are its DPI values in units of 50.
constexpr uint32_t kSensorCodedByDpi = 0x3310;

// Both ends are included: Range(500, 4000, 250) gives 15 values, 500 to 4000.
std::vector<uint32_t> Range(uint32_t from, uint32_t to, uint32_t step) {
    std::vector<uint32_t> v;
    for (uint32_t d = from; d <= to; d += step) v.push_back(d);
    return v;
}

// The listed values are appended after a's, in their order.
std::vector<uint32_t> Join(std::vector<uint32_t> a, std::initializer_list<uint32_t> b) {
    a.insert(a.end(), b);
    return a;
}

struct BuiltInSensor {
    uint32_t sensorId;
    std::vector<uint32_t> steps;
};

const std::vector<BuiltInSensor>& BuiltInSensors() {
    static const std::vector<BuiltInSensor> sensors = {
        {0x3050, {500, 750, 1000, 1250, 1500, 1750, 2000, 2500, 3000, 3500, 4000}},
        {0x5050, {500, 750, 1000, 1250, 1375, 1500, 1750, 2000, 2500, 2750}},
        {0x9800, Join(Range(500, 4000, 250), {4500, 5000, 6000, 7000, 8200, 16400})},
        {0x3310, {500, 800, 1000, 1200, 1600, 2000, 2400, 3000, 3200, 3500, 4000, 4500, 5000}},
        {0x3212, {500, 750, 1000, 1200, 1600, 2000, 2400, 3000, 3200, 3500, 4000, 4500, 5000, 5500, 6000, 7200}},
        {0x3320, Join(Range(500, 3500, 250), {4000, 4500, 5000, 6000, 7000})},
        {0x3325, [] {
             // 49 steps of 100 from 200 to 5000, then 10 steps of 500 from 5500 to 10000: 59 in
             // all.
             std::vector<uint32_t> v = Range(200, 5000, 100);
             const std::vector<uint32_t> high = Range(5500, 10000, 500);
             v.insert(v.end(), high.begin(), high.end());
             return v;
         }()},
        {0x3330, Join(Range(500, 3500, 250), {4000, 4500, 5000, 6000, 7200, 14400})},
        {0x3360, {500, 800, 1000, 1200, 1600, 2000, 2500, 2800, 3000, 3200, 3500, 4000, 4500, 5000, 6000, 7000,
                  8000, 9000, 10000, 12000, 24000}},
        {0x3610, {400, 800, 1000, 1200, 1600, 2000, 2400, 2800, 3000, 3200, 4000, 4800, 5600, 6400}},
    };
    return sensors;
}

struct BuiltInLevels {
    uint32_t sensorId;
    std::array<int32_t, kDpiLevels> levels;  // zeros after the listed levels
};

// 0x3325 lists eight levels, the others six; 0x3310 has no entry, so BuiltInDefaultLevels gives
// none for it.
constexpr BuiltInLevels kBuiltInLevels[] = {
    {0x3050, {750, 1000, 1500, 2000, 2500, 3000}},
    {0x5050, {750, 1000, 1500, 2000, 2500, 2750}},
    {0x9800, {1000, 1500, 2000, 3000, 5000, 8200}},
    {0x3212, {750, 1000, 1600, 2400, 3200, 7200}},
    {0x3320, {750, 1000, 1500, 2000, 2500, 3500}},
    {0x3330, {1000, 1500, 2000, 4000, 6000, 7200}},
    {0x3360, {1000, 1600, 2000, 4000, 6000, 8000}},
    {0x3610, {1000, 1600, 2000, 2400, 3000, 4000}},
    {0x3325, {1000, 1500, 2000, 3000, 4000, 5000, 6000, 8000}},
};

}  // namespace

void BuildSensorDpiTables() {
    // All tables are cleared first; the built-in sensors then fill slots from 0 in list order.
    for (SensorDpiTable& t : gVar.sensorDpiTable) t = SensorDpiTable{};
    int slot = 0;
    for (const BuiltInSensor& s : BuiltInSensors()) {
        SensorDpiTable& t = gVar.sensorDpiTable[slot++];
        t.sensorId = s.sensorId;
        t.nDpi = uint32_t(s.steps.size());
        for (size_t i = 0; i < s.steps.size(); ++i) {
            t.dpi[i] = s.steps[i];
            // For 0x3310 the code is the DPI over 50, so 800 gives 16 and 1600 gives 32; for
            // others it is the step's position plus one. Lock codes always follow the position.
            t.stepCode[i] = uint8_t(s.sensorId == kSensorCodedByDpi ? s.steps[i] / 50 : i + 1);
            t.lockCode[i] = uint8_t(i + 1);
        }
    }
}

// Numbers 10 and any not listed give 0, which every lookup treats as no sensor.
uint32_t GetSenosr(int nSensor) {
    uint32_t id = 0;
    switch (nSensor) {
        case 1: id = 0x5050; break;
        case 2: id = 0x3050; break;
        case 3: id = 0x9800; break;
        case 4: id = 0x3320; break;
        case 5: id = 0x3330; break;
        case 6: id = 0x3360; break;
        case 7: id = 0x3610; break;
        case 8: id = 0x3212; break;
        case 9: id = 0x3310; break;
        case 11: id = 0x3325; break;
        default: break;
    }
    LogWrite("GetSenosr: nSensor=0x%x, nValue=%d", id, nSensor);
    return id;
}

SensorCfg* FindSensorCfg(uint32_t sensorId) {
    if (sensorId == 0) return nullptr;  // 0 marks a free slot
    for (SensorCfg& s : gVar.sensorCfg) {
        if (s.sensorId == sensorId) return &s;
    }
    return nullptr;
}

SensorDpiTable* FindDpiTable(uint32_t sensorId) {
    if (sensorId == 0) return nullptr;
    for (SensorDpiTable& t : gVar.sensorDpiTable) {
        if (t.sensorId == sensorId) return &t;
    }
    return nullptr;
}

// The id is recorded even when no section has it; pSensorCfg is then null, so readers must check
// it.
void set_cur_sensor(uint32_t sensorId) {
    gVar.pSensorCfg = FindSensorCfg(sensorId);
    gVar.nCurSensorId = sensorId;
    if (!gVar.pSensorCfg) PlainBox(u"Error", FormatU16("set_cur_sensor:  pSensorCfg=null for 0x%04x", sensorId));
}

// Gives 0 when the sensor is unknown or the DPI is not one of its steps.
uint8_t StepCodeOf(uint32_t sensorId, uint32_t dpi) {
    const SensorDpiTable* t = FindDpiTable(sensorId);
    if (!t) return 0;
    const uint32_t n = std::min<uint32_t>(t->nDpi, kMaxDpiSteps);
    for (uint32_t i = 0; i < n; ++i) {
        if (t->dpi[i] == dpi) return t->stepCode[i];
    }
    return 0;
}

uint32_t DpiOfStep(uint32_t sensorId, int n) {
    const SensorDpiTable* t = FindDpiTable(sensorId);
    // A step outside the sensor's list gives 0.
    if (!t || n < 0 || uint32_t(n) >= std::min<uint32_t>(t->nDpi, kMaxDpiSteps)) return 0;
    return t->dpi[n];
}

// Worked through: with 11 steps and SnipMenu {1, 3, 2, 20, 4} the count is 3 and the menu gives
// steps 2, 10, 4, step 20 being clamped to the last.
std::vector<int> DpiLockMenuSteps(uint32_t sensorId) {
    std::vector<int> steps;
    const SensorDpiTable* t = FindDpiTable(sensorId);
    const int nDpi = t ? int(std::min<uint32_t>(t->nDpi, kMaxDpiSteps)) : 0;
    if (nDpi == 0) return steps;
    const uint8_t* menu = gVar.ms.SnipMenu;
    const int count = std::min<int>(menu[1], std::min<int>(kMaxDpiLockMenus, kSnipMenuBytes - 2));
    for (int i = 0; i < count; ++i) steps.push_back(std::min<int>(menu[2 + i], nDpi - 1));
    return steps;
}

std::optional<std::array<int32_t, kDpiLevels>> BuiltInDefaultLevels(uint32_t sensorId) {
    for (const BuiltInLevels& b : kBuiltInLevels) {
        // Returns the first matching entry's levels, zeros after the listed ones.
        if (b.sensorId == sensorId) return b.levels;
    }
    return std::nullopt;
}

ColorRef BuiltInLevelColour(int level) {
    static constexpr ColorRef kColours[] = {
        MakeRgb(255, 0, 0), MakeRgb(0, 0, 255), MakeRgb(0, 255, 0),
        MakeRgb(0, 255, 255), MakeRgb(255, 0, 255), MakeRgb(255, 255, 255),
    };
    // Six colours; any level outside 0 to 5 gets 0.
    return level >= 0 && level < int(std::size(kColours)) ? kColours[level] : 0;
}

}  // namespace pexon
