// The section readers DataInit runs, in its order. Each fills its part of gVar and shows a
// plain box for every bad value, then goes on with a default.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "catalogue/IniFile.h"
#include "keys/KeyEntry.h"

namespace pexon {

void ReadOptions(const IniFile& cfg);       // section OPT; opens the log right after Debug
void ReadMouse(const IniFile& cfg);         // section MS and SENSOR_1..SENSOR_9
void ReadSensorSection(const IniFile& cfg, int n);
void ReadKeyboard(const IniFile& cfg);      // section KB, then KBKEY
void ReadKeyboardKeys(const IniFile& cfg);  // section KBKEY
void ReadLedLayout(const IniFile& led);     // Led.ini, section KEY
void ReadFnKeys(const IniFile& cfg);        // section FN
void ReadPad(const IniFile& cfg);           // section PAD
void FillHwParam();

// A keyboard list value: like ScanList, but a piece that is not a number shows
// "Data parse error!" (the numbers before it are kept). Returns the count converted.
int ReadKeyboardList(std::u16string_view text, int maxCount, std::initializer_list<int> bases, uint32_t* out);

// The function half of a keyboard key that is an ordinary key (kind 2): funid 2/0xA0 and key1;
// a code that is one modifier key alone becomes that modifier's bit with key1 0 and, when
// `setModifierVk`, the modifier's virtual-key code.
void SetKeyFunction(uint32_t code, uint8_t& modifier, uint8_t& key1, uint8_t& modifierVk, bool setModifierVk);

}  // namespace pexon
