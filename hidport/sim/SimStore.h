// The virtual devices' shared state: one JSON file per device in one folder, read and written
// under a lock on a file beside it, so the program's library, the control tool and tests in
// any number of processes see one device. A file is replaced by renaming a complete new one
// over it, so a reader never sees half a file.
//
// The folder: $PEXON_SIM_DIR, else $XDG_RUNTIME_DIR/pexon-sim, else /tmp/pexon-sim-UID.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hidport/sim/SimDevice.h"

namespace pexon::sim {

struct SimInput {
    uint64_t seq = 0;
    std::vector<uint8_t> report;  // id byte first
};

// A device as its file holds it.
struct SimRecord {
    SimModel model;
    bool plugged = true;
    uint32_t generation = 0;  // changes at every plugging; handles of an earlier one are dead
    uint32_t failNext = 0;    // exchanges still to fail
    uint32_t delayMs = 0;     // pause per exchange
    std::unique_ptr<CSimDevice> device;
    uint64_t inputSeq = 0;    // sequence number of the newest input report
    std::vector<SimInput> inputs;  // the newest reports, oldest first

    void AddInput(std::vector<uint8_t> report);
    void PowerCycle();  // new generation, volatile state and pending input gone
};

class CSimStore {
public:
    explicit CSimStore(std::filesystem::path folder);
    static std::filesystem::path DefaultFolder();

    const std::filesystem::path& Folder() const { return m_folder; }
    std::filesystem::path FileOf(SimKind kind) const;

    // Makes the folder (owner only). An error text when it cannot be used.
    std::string Prepare() const;

    // Runs `edit` on the record under the device's lock and writes it back when `edit`
    // returns true. A missing file reads as a new device; a damaged one gives an error text
    // and is left untouched, unless `replaceDamaged` lets `edit` start from a new device.
    std::string Update(SimKind kind, const std::function<bool(SimRecord&)>& edit, bool replaceDamaged = false) const;
    std::string Read(SimKind kind, const std::function<void(const SimRecord&)>& view) const;

    // A record as a new device of `model` has it.
    static SimRecord NewRecord(const SimModel& model);

private:
    std::string Change(SimKind kind, const std::function<bool(SimRecord&)>& edit, bool replaceDamaged,
                       bool viewOnly) const;

    std::filesystem::path m_folder;
};

}  // namespace pexon::sim
