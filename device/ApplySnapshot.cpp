#include "device/HidDev.h"

#include <set>

#include "profiles/MacroKeys.h"

namespace pexon {

std::unique_ptr<ApplySnapshot> MakeApplySnapshot(const Profile* current, const std::vector<const Profile*>& list,
                                                 const MacroList& macros) {
    return MakeApplySnapshot(current, list, macros, gVar.pSensorCfg);
}

std::unique_ptr<ApplySnapshot> MakeApplySnapshot(const Profile* current, const std::vector<const Profile*>& list,
                                                 const MacroList& macros, const SensorCfg* sensor) {
    auto snapshot = std::make_unique<ApplySnapshot>();
    if (current != nullptr) snapshot->profile = *current;
    for (const Profile* p : list) {
        if (snapshot->listHead.size() == 2) break;
        if (p != nullptr) snapshot->listHead.push_back(*p);
    }
    if (sensor != nullptr) snapshot->sensor = *sensor;

    std::set<uint32_t> named;
    auto collect = [&named](const Profile& p) {
        for (size_t n = 0; n < kMacroKeyCount; ++n) {
            if (const uint32_t id = MacroIdAt(p, n); id != 0) named.insert(id);
        }
    };
    collect(snapshot->profile);
    for (const Profile& p : snapshot->listHead) collect(p);
    // Library order is kept: buffer numbers are handed out in the order the apply meets the
    // macros, not the order of this list, but lookups by id must find the library's first one.
    for (const MacroRecord& record : macros) {
        if (named.contains(record.dwMacroId) && snapshot->macros.FindById(record.dwMacroId) == nullptr) {
            snapshot->macros.Add(record);
        }
    }
    return snapshot;
}

void PostApplyProgress(HWND progress, uint32_t progressMsg, int percent) {
    if (!progress) return;
    PostMessage(progress, progressMsg, static_cast<uintptr_t>(percent), 0);
}

}  // namespace pexon
