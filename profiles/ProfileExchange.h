// Exported profiles (.bk): the profile record followed by copies of up to 10 macros its keys
// run, so the profile can move to another computer whose macro library lacks them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "macro/MacroRecord.h"
#include "profiles/Profile.h"

namespace pexon {

class CMacroLibrary;
class CProfileStore;
class MacroList;

constexpr size_t kBkMacroSlots = 10;
constexpr size_t kBkFileSize = kProfileSize + kBkMacroSlots * sizeof(MacroRecord);  // 38228
static_assert(kBkFileSize == 38228);

// Where the messages for the user go: the GUI shows them in its message window, the
// command-line tool prints them.
using ProfileMessageSink = std::function<void(std::u16string_view message)>;

// The file name the save dialog proposes: "<name>.bk" cut to 19 characters in all (the
// dialog adds a missing extension), with path separators and control characters made '_'
// so a stored name can never point the dialog into another folder.
std::u16string ProposedExportFileName(const Profile& profile);

// The 38228 bytes of a .bk file: the record, then one copy of a library macro for every
// macro key in the walk order of MacroKeys.h (mouse key modes, keyboard keys, their Fn layer,
// gesture keys), a macro used by several keys once per key, at most 10; unused slots zero.
// Keys whose macro is not in the list carry none. The file has room for 10 macros and its
// layout does not change: macro keys past the tenth (in walk order) are not carried, and on
// import keep their macro id.
std::vector<uint8_t> BuildExportImage(const Profile& profile, const MacroList& macros);

// Writes the .bk file. A file that cannot be written shows "Create profile failed." and
// leaves whatever was at that path untouched.
bool ExportProfile(const Profile& profile, const MacroList& macros, const std::filesystem::path& file,
                   const ProfileMessageSink& showMsg);

enum class ImportResult {
    Imported,
    CannotOpen,   // "Open profile failed"
    Empty,        // "Open profile failed."
    NotAProfile,  // "This is not a valid profile"
    NotStored,    // "Import profile failed: <cause>": a carried macro (or, for
                  // ImportAndStoreProfile, the profiles) could not be written
};

// The macros an import added to the library root, so a caller whose own store fails
// afterwards can take them back with UndoImportedMacros.
using ImportedMacros = std::vector<uint32_t>;

// Where an import puts the macros a profile file carries: the macro library's root in the
// program, anything that keeps them in memory elsewhere (the import's rules do not depend on
// files, so they can be exercised at memory speed).
class CarriedMacroStore {
public:
    virtual ~CarriedMacroStore() = default;
    // Adds the record; false when it is refused (wrong magic, a name that cannot be used or
    // is taken, an id in use) or could not be written (then `writeError` says why).
    virtual bool Add(const MacroRecord& record, std::error_code& writeError) = 0;
    // The id of the macro of that name the keys may run instead, when one is there.
    virtual std::optional<uint32_t> IdByName(std::u16string_view name) const = 0;
    // Takes back a macro Add added.
    virtual void Remove(uint32_t macroId) = 0;
};

// The macro library's root as the store of carried macros.
class LibraryRootStore : public CarriedMacroStore {
public:
    explicit LibraryRootStore(CMacroLibrary& library) : m_library(library) {}
    bool Add(const MacroRecord& record, std::error_code& writeError) override;
    std::optional<uint32_t> IdByName(std::u16string_view name) const override;
    void Remove(uint32_t macroId) override;

private:
    CMacroLibrary& m_library;
};

// Loads a .bk image into `current`: only the first 38228 bytes count, missing bytes are 0.
// Every carried macro a key runs is added to the library root under a new id and the keys
// follow it; where the library already has a macro of that name at its root, the keys run
// that one instead. The current record keeps its own id and name. Nothing changes unless
// the result is Imported: a carried macro that cannot be written takes back those added
// before it. New macro ids come from `newId` (NewTimeId when empty).
ImportResult ImportProfileImage(Profile& current, std::span<const uint8_t> image, CarriedMacroStore& macros,
                                const ProfileMessageSink& showMsg, const std::function<uint32_t()>& newId = {},
                                ImportedMacros* added = nullptr);
// The same into the library's root.
ImportResult ImportProfileImage(Profile& current, std::span<const uint8_t> image, CMacroLibrary& library,
                                const ProfileMessageSink& showMsg, const std::function<uint32_t()>& newId = {},
                                ImportedMacros* added = nullptr);

// The same from a file; anything but a regular file is refused as one that cannot be opened.
ImportResult ImportProfile(Profile& current, const std::filesystem::path& file, CMacroLibrary& library,
                           const ProfileMessageSink& showMsg, ImportedMacros* added = nullptr);

// The whole import as the user sees it: the file into `target` (a record of `store`), then
// pro.dct stored (which profile is current does not change). When storing fails, the record and the macro library are put
// back as they were and the message names the cause: an import either is on disk or changed
// nothing.
ImportResult ImportAndStoreProfile(CProfileStore& store, Profile& target, const std::filesystem::path& file,
                                   CMacroLibrary& library, const ProfileMessageSink& showMsg);

// Takes the macros of an import back out of the library (tree, list and files).
void UndoImportedMacros(CMacroLibrary& library, const ImportedMacros& added);

// The message of a failed import that names its cause.
std::u16string ImportFailedMessage(const std::error_code& cause);

}  // namespace pexon
