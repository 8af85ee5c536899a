/*
 * Carries out each control request as one read-modify-write of a device's record in the store. It
 * returns the store's error text or, for a press, the device's own reason. Each update lambda
 * returns whether the record changed, and false leaves the stored file untouched. Repeating Plug
 * or Unplug is therefore a no-op that does not run PowerCycle.
 */
#include "hidport/sim/SimControl.h"

namespace pexon::sim {

CSimControl::CSimControl(std::filesystem::path folder) : m_store(std::move(folder)) {}

std::string CSimControl::Plug(SimKind kind) {
    return m_store.Update(kind, [](SimRecord& r) {
        if (r.plugged) return false;
        r.plugged = true;
        r.PowerCycle();
        return true;
    });
}

std::string CSimControl::Unplug(SimKind kind) {
    return m_store.Update(kind, [](SimRecord& r) {
        if (!r.plugged) return false;
        r.plugged = false;
        r.PowerCycle();
        return true;
    });
}

std::string CSimControl::Press(SimKind kind, std::string_view button) {
    std::string error;
    const std::string stored = m_store.Update(kind, [&](SimRecord& r) {
        if (!r.plugged) {
            // The reason is kept outside the lambda and nothing is stored; a store error, when
            // there is one, is returned in its place.
            error = std::string("the ") + KindName(kind) + " is unplugged";
            return false;
        }
        InputReports reports;
        if (r.device->Press(button, reports) != 0) {
            error = std::string("the ") + KindName(kind) + " has no button \"" + std::string(button) + "\"";
            return false;
        }
        // Each report the press produced is queued as input, in order.
        for (auto& report : reports) r.AddInput(std::move(report));
        return true;
    });
    return stored.empty() ? error : stored;
}

std::string CSimControl::FailNext(SimKind kind, uint32_t count) {
    return m_store.Update(kind, [&](SimRecord& r) {
        // The count is overwritten, not added to, so FailNext(kind, 0) clears pending failures.
        r.failNext = count;
        return true;
    });
}

std::string CSimControl::SetDelay(SimKind kind, uint32_t ms) {
    return m_store.Update(kind, [&](SimRecord& r) {
        r.delayMs = ms;
        return true;
    });
}

std::string CSimControl::SetModel(SimKind kind, const nlohmann::json& model) {
    std::string error;
    const auto chosen = ModelFromJson(kind, model, error);
    if (!chosen) return error;
    // A damaged file is replaced too (a new model is a new device), and then counts as plugged.
    return m_store.Update(
        kind,
        [&](SimRecord& r) {
            // The new record keeps only the plugged flag from the old one; everything else comes
            // from NewRecord.
            const bool plugged = r.plugged;
            r = CSimStore::NewRecord(*chosen);
            r.plugged = plugged;
            return true;
        },
        true);
}

std::string CSimControl::Reset(SimKind kind) {
    return m_store.Update(
        kind,
        [kind](SimRecord& r) {
            // Nothing of the old record is kept, not even the plugged flag.
            r = CSimStore::NewRecord(DefaultModel(kind));
            return true;
        },
        true);
}

std::string CSimControl::State(SimKind kind, nlohmann::json& out) const {
    // This only reads; nothing is written back.
    return m_store.Read(kind, [&](const SimRecord& r) {
        out = {{"device", KindName(kind)},
               {"plugged", r.plugged},
               {"failNext", r.failNext},
               {"delayMs", r.delayMs},
               {"model", ModelToJson(r.model)},
               {"state", r.device->Decoded()}};
    });
}

}  // namespace pexon::sim
