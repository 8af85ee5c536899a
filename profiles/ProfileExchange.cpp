#include "profiles/ProfileExchange.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>

#include "macro/MacroLibrary.h"
#include "macro/MacroList.h"
#include "platform/AtomicFile.h"
#include "platform/TimeId.h"
#include "macro/MacroFiles.h"
#include "platform/Text.h"
#include "profiles/MacroKeys.h"
#include "profiles/ProfileStore.h"

namespace pexon {
namespace {

constexpr size_t kMacroSlotOffset = kProfileSize;

void Show(const ProfileMessageSink& showMsg, std::u16string_view text) {
    if (showMsg) showMsg(text);
}

}  // namespace

std::u16string ProposedExportFileName(const Profile& profile) {
    std::u16string name = (ProfileName(profile) + u".bk").substr(0, kProfileNameUnits - 1);
    for (char16_t& c : name) {
        if (c == u'/' || c == u'\\' || c < 0x20 || c == 0x7F) c = u'_';
    }
    return name;
}

std::vector<uint8_t> BuildExportImage(const Profile& profile, const MacroList& macros) {
    std::vector<uint8_t> image(kBkFileSize, 0);
    std::memcpy(image.data(), static_cast<const void*>(&profile), kProfileSize);
    size_t slot = 0;
    for (size_t n = 0; n < kMacroKeyCount && slot < kBkMacroSlots; ++n) {
        const ConstMacroKeyRef key = MacroKeyAt(profile, n);
        if (!RunsMacro(key)) continue;
        const MacroRecord* macro = macros.FindById(*key.macroId);
        if (macro == nullptr) continue;
        std::memcpy(image.data() + kMacroSlotOffset + slot * sizeof(MacroRecord), static_cast<const void*>(macro),
                    sizeof(MacroRecord));
        ++slot;
    }
    return image;
}

bool ExportProfile(const Profile& profile, const MacroList& macros, const std::filesystem::path& file,
                   const ProfileMessageSink& showMsg) {
    if (WriteFileAtomically(file, BuildExportImage(profile, macros))) {
        Show(showMsg, u"Create profile failed.");
        return false;
    }
    return true;
}

std::u16string ImportFailedMessage(const std::error_code& cause) {
    return u"Import profile failed: " + Utf8ToUtf16(cause.message());
}

bool LibraryRootStore::Add(const MacroRecord& record, std::error_code& writeError) {
    return m_library.Add_Macro(record, &writeError);
}

std::optional<uint32_t> LibraryRootStore::IdByName(std::u16string_view name) const {
    return m_library.RootMacroIdByName(name);
}

void LibraryRootStore::Remove(uint32_t macroId) { m_library.RemoveRootMacro(macroId); }

void UndoImportedMacros(CMacroLibrary& library, const ImportedMacros& added) {
    for (uint32_t id : added) library.RemoveRootMacro(id);
}

ImportResult ImportProfileImage(Profile& current, std::span<const uint8_t> image, CMacroLibrary& library,
                                const ProfileMessageSink& showMsg, const std::function<uint32_t()>& newId,
                                ImportedMacros* added) {
    LibraryRootStore root(library);
    return ImportProfileImage(current, image, root, showMsg, newId, added);
}

ImportResult ImportProfileImage(Profile& current, std::span<const uint8_t> image, CarriedMacroStore& macros,
                                const ProfileMessageSink& showMsg, const std::function<uint32_t()>& newId,
                                ImportedMacros* added) {
    if (image.empty()) {
        Show(showMsg, u"Open profile failed.");
        return ImportResult::Empty;
    }
    // A short file reads as if its missing bytes were zero; a longer one only to its size.
    std::vector<uint8_t> bytes(kBkFileSize, 0);
    std::memcpy(bytes.data(), image.data(), std::min(image.size(), kBkFileSize));

    auto incoming = std::make_unique<Profile>();
    std::memcpy(static_cast<void*>(incoming.get()), bytes.data(), kProfileSize);
    if (incoming->dwMagicNumber != kProfileMagic || incoming->profileId == 0) {
        Show(showMsg, u"This is not a valid profile");
        return ImportResult::NotAProfile;
    }

    std::array<MacroRecord, kBkMacroSlots> carried{};
    std::memcpy(static_cast<void*>(carried.data()), bytes.data() + kMacroSlotOffset,
                kBkMacroSlots * sizeof(MacroRecord));

    // Keys are matched against the ids the slots came with. A slot that has been given a new
    // id, and a key that has been pointed at its new macro, are not looked at again: a new id
    // that happened to equal some other key's old id must not pull in the wrong macro.
    std::array<uint32_t, kBkMacroSlots> fileId{};
    for (size_t s = 0; s < kBkMacroSlots; ++s) fileId[s] = carried[s].dwMacroId;
    std::array<bool, kBkMacroSlots> renamed{};
    std::array<bool, kMacroKeyCount> done{};
    ImportedMacros addedHere;
    for (size_t n = 0; n < kMacroKeyCount; ++n) {
        const ConstMacroKeyRef key = MacroKeyAt(std::as_const(*incoming), n);
        // Id 0 names no macro; without this check an empty slot would match it.
        if (done[n] || !RunsMacro(key) || *key.macroId == 0) continue;
        const uint32_t oldId = *key.macroId;
        size_t s = 0;
        while (s < kBkMacroSlots && (renamed[s] || fileId[s] != oldId)) ++s;
        if (s == kBkMacroSlots) continue;  // the macro is not in the file: the key keeps its id

        // The record is packed: its fields are read and written by value only.
        MacroRecord& slot = carried[s];
        renamed[s] = true;
        const uint32_t id = newId ? newId() : NewTimeId();
        slot.dwMacroId = id;
        std::optional<uint32_t> target;
        std::error_code writeError;
        if (macros.Add(slot, writeError)) {
            target = id;
            addedHere.push_back(id);
        } else if (writeError) {
            for (uint32_t taken : addedHere) macros.Remove(taken);
            Show(showMsg, ImportFailedMessage(writeError));
            return ImportResult::NotStored;
        } else if (slot.dwMagicNumber == kMacroMagic) {
            // Refused because the library root already has a macro of that name (a second
            // import of the same file): the keys run that one.
            target = macros.IdByName(MacroName(slot));
        }
        if (!target) continue;
        for (size_t m = n; m < kMacroKeyCount; ++m) {
            const MacroKeyRef later = MacroKeyAt(*incoming, m);
            if (!done[m] && RunsMacro(later) && *later.macroId == oldId) {
                *later.macroId = *target;
                done[m] = true;
            }
        }
    }

    const uint32_t keptId = current.profileId;
    char16_t keptName[kProfileNameUnits];
    std::memcpy(keptName, current.name, sizeof keptName);
    current = *incoming;
    current.profileId = keptId;
    std::memcpy(current.name, keptName, sizeof keptName);
    if (added) *added = std::move(addedHere);
    return ImportResult::Imported;
}

ImportResult ImportProfile(Profile& current, const std::filesystem::path& file, CMacroLibrary& library,
                           const ProfileMessageSink& showMsg, ImportedMacros* added) {
    std::vector<uint8_t> image;
    // A pipe or a device given as the file is refused at once instead of waiting for data.
    if (const std::error_code ec = ReadFileBytes(file, kBkFileSize, image); ec && image.empty()) {
        Show(showMsg, u"Open profile failed");
        return ImportResult::CannotOpen;
    }
    return ImportProfileImage(current, image, library, showMsg, {}, added);
}

ImportResult ImportAndStoreProfile(CProfileStore& store, Profile& target, const std::filesystem::path& file,
                                   CMacroLibrary& library, const ProfileMessageSink& showMsg) {
    const auto before = std::make_unique<Profile>(target);
    ImportedMacros added;
    const ImportResult result = ImportProfile(target, file, library, showMsg, &added);
    if (result != ImportResult::Imported) return result;
    if (const StoreResult stored = store.SaveProfiles(); !stored) {
        target = *before;
        UndoImportedMacros(library, added);
        Show(showMsg, ImportFailedMessage(stored.error));
        return ImportResult::NotStored;
    }
    return ImportResult::Imported;
}

}  // namespace pexon
