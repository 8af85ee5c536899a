// Reading the catalogue: Cfg.ini and Led.ini of gVar.ProgramFolder into gVar and hwParam.
#pragma once

#include "catalogue/IniFile.h"

namespace pexon {

// Reads the whole catalogue; set gVar.ProgramFolder first. Every bad or missing value shows
// its plain box and takes its default, so this returns 1. It may run again: each run starts
// from a cleared catalogue (ProgramFolder and DataFolder stay).
int DataInit();

// The same over catalogue files already read (Cfg.ini and Led.ini).
int DataInitFrom(const IniFile& cfg, const IniFile& led);

}  // namespace pexon
