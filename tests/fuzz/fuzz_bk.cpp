// An exported profile (.bk) from anywhere, imported through the import's in-memory entry into
// a stand-in for the library root that keeps the library's rules (magic, usable and unused
// names and ids) and fails a write when the input's last byte asks for it. Whatever the file
// holds, the import must not crash, must keep the target's id and name, must change nothing
// when it fails, and every macro it adds must be run by a key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <utility>

#include "macro/MacroNames.h"
#include "platform/Text.h"
#include "profiles/MacroKeys.h"
#include "profiles/ProfileExchange.h"

using namespace pexon;

namespace {

class MemoryRoot : public CarriedMacroStore {
public:
    explicit MemoryRoot(int failAt) : m_failAt(failAt) {}
    bool Add(const MacroRecord& record, std::error_code& writeError) override {
        // The record is packed: its fields are read by value only.
        const uint32_t id = record.dwMacroId;
        if (record.dwMagicNumber != kMacroMagic) return false;
        const std::u16string name = MacroName(record);
        if (!IsNewLibraryName(name) || IdByName(name) || m_byId.count(id)) return false;
        if (m_adds++ == m_failAt) {
            writeError = std::make_error_code(std::errc::no_space_on_device);
            return false;
        }
        m_byId[id] = name;
        return true;
    }
    std::optional<uint32_t> IdByName(std::u16string_view name) const override {
        for (const auto& [id, stored] : m_byId) {
            if (stored.size() != name.size()) continue;
            bool same = true;
            for (size_t i = 0; i < name.size() && same; ++i) same = FoldCase(stored[i]) == FoldCase(name[i]);
            if (same) return id;
        }
        return std::nullopt;
    }
    void Remove(uint32_t macroId) override { m_byId.erase(macroId); }
    size_t Count() const { return m_byId.size(); }
    bool Has(uint32_t id) const { return m_byId.count(id) != 0; }

private:
    std::map<uint32_t, std::u16string> m_byId;
    int m_failAt;
    int m_adds = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int failAt = size > 0 ? int(data[size - 1] % 16) : 99;  // 10 and up: no write fails
    MemoryRoot root(failAt);

    Profile current{};
    current.dwMagicNumber = kProfileMagic;
    current.profileId = 0x123456;
    SetProfileName(current, u"Target");
    const Profile before = current;
    uint32_t nextId = 0x40000000;
    ImportedMacros added;
    const ImportResult result =
        ImportProfileImage(current, std::span<const uint8_t>(data, size), root, nullptr, [&] { return nextId++; }, &added);

    if (current.profileId != 0x123456 || ProfileName(current) != u"Target") std::abort();
    if (root.Count() > kBkMacroSlots) std::abort();
    if (result != ImportResult::Imported) {
        if (root.Count() != 0 || std::memcmp(&current, &before, sizeof before) != 0) std::abort();
        return 0;
    }
    if (added.size() != root.Count()) std::abort();
    // Only macros a key runs are taken in, and the keys run them.
    for (uint32_t id : added) {
        if (!root.Has(id)) std::abort();
        bool run = false;
        for (size_t n = 0; n < kMacroKeyCount && !run; ++n) {
            const ConstMacroKeyRef key = MacroKeyAt(std::as_const(current), n);
            run = RunsMacro(key) && *key.macroId == id;
        }
        if (!run) std::abort();
    }
    return 0;
}
