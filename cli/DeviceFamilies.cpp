/*
 * Lists the families whose firmware value in gVar is nonzero, always in the order mouse, keyboard,
 * pad, and builds the model for one of them. MakeModel only adds an error line when
 * MakeFamilyModel has no model for the firmware; the caller still gets the null pointer and must
 * check it.
 */
#include "cli/DeviceFamilies.h"

#include <cstdio>

#include "catalogue/GlobalVars.h"
#include "device/FamilyModels.h"

namespace pexon::cli {

std::vector<FamilyInfo> ConfiguredFamilies() {
    std::vector<FamilyInfo> families;
    if (gVar.MsFw != 0) families.push_back({DeviceFamily::Mouse, gVar.MsFw, gVar.ms.VID, gVar.ms.PID});
    if (gVar.KbFw != 0) families.push_back({DeviceFamily::Keyboard, gVar.KbFw, gVar.kb.VID, gVar.kb.PID});
    if (gVar.PadFw != 0) families.push_back({DeviceFamily::Pad, gVar.PadFw, gVar.pad.VID, gVar.pad.PID});
    return families;
}

std::unique_ptr<CHidDev> MakeModel(const FamilyInfo& info, HWND window) {
    auto model = MakeFamilyModel({info.family, info.firmware}, window);
    if (!model) {
        std::fprintf(stderr, "pexonctl: the catalogue's firmware %d is no %s the program knows\n", info.firmware,
                     FamilyName(info.family));
    }
    return model;
}

}  // namespace pexon::cli
