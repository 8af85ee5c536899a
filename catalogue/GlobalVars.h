// gVar: the one record of device descriptions and program options, filled by DataInit from
// Cfg.ini and Led.ini and read by the whole program afterwards; hwParam: the macro limits
// that follow from which devices are configured.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "keys/KeyEntry.h"
#include "platform/Types.h"

namespace pexon {

constexpr int kSensorDpiTableSlots = 12;
constexpr int kMaxDpiSteps = 250;
constexpr int kSensorSlots = 9;
constexpr int kDpiLevels = 10;
constexpr int kMouseKeyModes = 3;
constexpr int kMouseButtons = 21;
constexpr int kMouseLedModes = 15;
constexpr int kLedOptionColours = 7;
constexpr int kKeyboardKeys = 150;
constexpr int kGameGroups = 10;
constexpr int kGameGroupColours = 7;
constexpr int kUnRectKeyPoints = 20;
constexpr int kLedParamValues = 20;
constexpr int kSnipMenuBytes = 28;
// The DPI-lock menu offers at most this many entries.
constexpr uint8_t kMaxDpiLockMenus = 15;
// The mouse's key matrix has this many button slots per key mode: a button past them is kept
// in the profile but never reaches the mouse.
constexpr int kMouseKeySlots = 10;
constexpr int kMousePsdBytes = 6;
constexpr int kPadPsdBytes = 2;
// Catalogue strings (USB product strings, font and folder names) hold at most 29 characters.
constexpr size_t kCatalogueStringBuffer = 30;

// The DPI steps one sensor offers, with the device's code for each step.
struct SensorDpiTable {
    uint32_t sensorId = 0;  // 0 = free slot
    uint32_t nDpi = 0;
    uint32_t dpi[kMaxDpiSteps] = {};
    uint8_t stepCode[kMaxDpiSteps] = {};  // sent as the DPI value of a level
    uint8_t lockCode[kMaxDpiSteps] = {};  // sent for the DPI-lock function
};

// One mouse lighting mode: which controls the lighting page shows, and the preset colours.
struct LedOption {
    uint32_t speed = 0;
    uint32_t brightness = 0;
    uint32_t direction = 0;
    uint32_t colourCycle = 0;
    uint32_t colourCount = 0;  // colour swatches offered, 0..7
    ColorRef colour[kLedOptionColours] = {};
};
static_assert(sizeof(LedOption) == 48);

// One SENSOR_n section of the catalogue.
struct SensorCfg {
    uint32_t sensorId = 0;  // 0 = free slot
    int32_t levelCount = 0;
    int32_t defaultLevel = 0;
    int32_t defaultDpi[kDpiLevels] = {};
    ColorRef defaultColour[kDpiLevels] = {};
    int32_t dpiRowGap = 0;
    int32_t modeCount = 0;    // key modes, 1..3
    int32_t buttonCount = 0;  // buttons on the button page, 1..21
    KeyEntry keyTable[kMouseKeyModes][kMouseButtons] = {};
    int32_t listTop = 0;
    int32_t listGap = 0;
    int32_t defaultRate[kMouseKeyModes] = {};
    int32_t rateCode[4] = {};
    uint32_t keyMask = 0;
    Rect markRect[kMouseButtons] = {};
};

// Section MS.
struct MouseVars {
    uint16_t VID = 0;
    uint16_t PID = 0;
    std::u16string USBString;
    uint16_t Pop = 0;
    int32_t LedMask = 0;
    int32_t ShowEffect = 0;
    int32_t ShowDpiColor = 0;
    int32_t ShowDpiCheck = 0;
    int32_t AutoSw = 0;
    int32_t RgbSW = 0;
    int32_t PopByte1 = 0;
    LedOption LedOpt[kMouseLedModes] = {};
    uint32_t LedParam[kLedParamValues] = {};
    uint8_t SnipMenu[kSnipMenuBytes] = {};
    uint8_t PSD[kMousePsdBytes] = {};
    int32_t Sensor = 0;
    // The current mouse key tables of key modes 1..3, copied from the current sensor section
    // with the row rectangles of the button page; new profiles start from them.
    KeyEntry keyTable[kMouseKeyModes][kMouseButtons] = {};
};

// The one keyboard key whose outline is not a rectangle.
struct UnRectKeyShape {
    int32_t nMatrixIndex = 0;  // 0 = no such key
    int32_t nPoints = 0;
    Point EnterPt[kUnRectKeyPoints] = {};
};

// Section KB, the key table of KBKEY and FN, the LED layout of Led.ini.
struct KeyboardVars {
    uint16_t VID = 0;
    uint16_t PID = 0;
    std::u16string USBString;
    int32_t LedMask = 0;
    int32_t ShowEffect = 0;
    ColorRef ClrKeyOv = 0;
    ColorRef ClrKeyDn = 0;
    int32_t SpeedNum = 0;
    int32_t BriNum = 0;
    int32_t FrameKey = 0;
    Rect rcKB;
    UnRectKeyShape UnRectKey;
    uint8_t EffectNum = 0;
    uint8_t nColorIndex = 0;
    uint8_t GaoshouAddr = 0;
    uint8_t GaoshouGroupNum = 0;  // at most kGameGroups
    uint8_t CustomGp[2] = {};     // first and last freely coloured game group
    ColorRef clrGaoshou[kGameGroupColours] = {};
    uint8_t GsColorIndex[kGameGroups][kKeyboardKeys] = {};
    uint8_t GaoshouKey[kGameGroups][kKeyboardKeys] = {};
    // Unused entries have matrix index -1 and Fn slot -1.
    KeyEntry keys[kKeyboardKeys] = {};
    int32_t nKeyCount = 0;
    // Entry e lights the key of keys[e]; its matrix index field holds the LED index.
    KeyEntry leds[kKeyboardKeys] = {};
    int32_t nLedCount = 0;
};

// Section PAD.
struct PadVars {
    uint16_t VID = 0;
    uint16_t PID = 0;
    int32_t ShowEffect = 0;
    uint8_t PSD[kPadPsdBytes] = {};
    Point ptPadDlg;
    uint32_t LedParam[kLedParamValues] = {};
    Point ptEft1;
    Point ptEft2;
    int32_t EftGridW = 0;
};

// Everything DataInit fills; cleared at the start of every run.
struct CatalogueVars {
    // Program options (section OPT), named after their keys.
    int32_t Debug = 0;
    int32_t Suwnd = 0;
    int32_t MatchStr = 0;
    int32_t BtnTips = 0;
    int32_t ApplyNow = 0;
    std::u16string FontName;
    std::u16string appdir;
    int32_t TrayIcon = 0;
    int32_t GoWithNoDev = 0;
    int32_t FrameDebug = 0;
    int32_t ShowDevList = 0;
    int32_t PopWndTrans = 0;
    ColorRef ClrPopWndBkg = 0;
    ColorRef ClrPopWndFrame = 0;
    int32_t ProfileGpY = 0;
    int32_t DevListGpY = 0;
    Point ptKeyMsDlg;
    Point ptMsMarkDlg;
    Point ptMinBtn;
    Point ptDpiDlg;
    Point ptResetBtn;
    Rect rcHomePageBtn;
    int32_t MsFw = 0;
    int32_t KbFw = 0;
    int32_t PadFw = 0;
    ColorRef Txt_clr = 0;
    ColorRef Btn_txt_clr_nr = 0;
    ColorRef Btn_txt_clr_ov = 0;
    ColorRef Btn_txt_clr_dn = 0;
    ColorRef Menu_txt_clr_nr = 0;
    ColorRef Menu_txt_clr_ov = 0;
    ColorRef Menu_txt_clr_dn = 0;
    ColorRef LstBox_txt_clr_nr = 0;
    ColorRef LstBox_txt_clr_dn = 0;
    ColorRef LstBox_bkg_clr = 0;
    ColorRef LstBox_item_clr = 0;
    ColorRef ClrMask = 0;
    int32_t MacroDir = 0;
    int32_t MacroHasMsKey = 0;
    uint16_t ListTrans = 0;
    int32_t MacOperBtn = 0;
    Rect rcMacroList;
    Rect rcKeyList;
    int32_t Macro_Opt_X = 0;
    int32_t MacProtocol = 0;

    // The mouse model.
    MouseVars ms;
    SensorDpiTable sensorDpiTable[kSensorDpiTableSlots] = {};
    SensorCfg sensorCfg[kSensorSlots] = {};
    // The current sensor section (null when none matches) and the identifier asked for.
    SensorCfg* pSensorCfg = nullptr;
    uint32_t nCurSensorId = 0;

    KeyboardVars kb;
    PadVars pad;
};

struct GlobalVars : CatalogueVars {
    // The folder of the program and its catalogue; set by the caller before DataInit.
    std::filesystem::path ProgramFolder;
    // The per-user data folder, made by start-up after DataInit.
    std::filesystem::path DataFolder;
};

extern GlobalVars gVar;

// Macro limits: delays are clamped into [nMinDelay, nMaxDelay], loops to 1..nMaxLoop, a macro
// holds at most nMaxEvents events, and nMacroSlots device macro buffers are handed out.
struct HwParam {
    int32_t nMinDelay = 0;
    int32_t nMacroBufferSize = 0;
    int32_t nMacroSlots = 0;
    int32_t nMaxLoop = 0;
    int32_t nMaxDelay = 0;
    int32_t nMaxEvents = 0;
};

extern HwParam hwParam;

}  // namespace pexon
