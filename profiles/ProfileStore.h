// The profiles in memory and on disk: the ordered list of records, the current one, and the
// two files in the per-user data folder (pro.dct with up to 30 records back to back,
// curid.dct with the id of the current record).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "profiles/Profile.h"
#include "profiles/ProfileDefaults.h"

namespace pexon {

constexpr size_t kProfileSlots = 30;
constexpr size_t kProfileFileSize = kProfileSlots * kProfileSize;  // 896640
constexpr const char* kProfileFileName = "pro.dct";
constexpr const char* kCurrentIdFileName = "curid.dct";

// Each record is its own allocation, so a pointer to the current one stays valid while
// records are appended or others removed.
using ProfileList = std::vector<std::unique_ptr<Profile>>;

// The used slots of a pro.dct image, in file order: at most 30 slots are looked at, a short
// image leaves the missing slots free, and a slot counts as used when its id is not 0 (the
// rest of a used slot is taken as it stands).
ProfileList ProfilesFromFileImage(std::span<const uint8_t> image);

// The pro.dct image of a list: the records with a non-zero id, in order, at most 30; free
// slots all zero.
std::vector<uint8_t> FileImageOfProfiles(const ProfileList& list);
// The same into a buffer the caller keeps, for callers that make many images (a fresh
// 876 KiB buffer costs more than filling it).
void FillFileImageOfProfiles(const ProfileList& list, std::span<uint8_t, kProfileFileSize> image);

// What became of an edit of the list that the user asked for; anything but Done changed
// nothing.
enum class ProfileEdit {
    Done,
    EmptyName,    // a new profile needs a name
    ListFull,     // pro.dct has room for 30: a 31st profile would be lost at the next save
    NoMemory,     // the new record could not be allocated
    LastProfile,  // one profile always stays, so there is always one to show and apply
    NotInList,    // no such profile (null, or a record of another list)
};

// The language text that tells the user why an edit was refused: tc_msg21 (empty name),
// tc_msg22 (list full, no memory), tc_msg8 (nothing that may be deleted); empty for Done.
std::string_view RefusalTextKey(ProfileEdit edit);

// What became of a write of pro.dct or curid.dct: true when stored; otherwise the error says
// why (a full disk, no permission, ...).
struct StoreResult {
    std::error_code error;
    explicit operator bool() const { return !error; }
    // The cause in words, for the user ("No space left on device").
    std::string Cause() const { return error.message(); }
};

class CProfileStore {
public:
    explicit CProfileStore(std::filesystem::path dataFolder);
    CProfileStore(const CProfileStore&) = delete;
    CProfileStore& operator=(const CProfileStore&) = delete;

    const std::filesystem::path& DataFolder() const { return m_dataFolder; }
    const ProfileList& Profiles() const { return m_list; }
    size_t Count() const { return m_list.size(); }

    // The current record (pFile), or null; it always points into the list.
    Profile* Current() const { return m_pFile; }
    // Makes a record of the list current; a record not in the list (or null) clears it.
    void SetCurrent(Profile* profile);

    // Appends a copy and returns it, or null when memory runs out.
    Profile* AppendCopy(const Profile& profile);
    Profile* ProfileAt(size_t n) const;
    // Position of the record in the list, or -1.
    int ProfileIndexOf(const Profile* profile) const;
    // The first record with that id (never matches id 0), or null.
    Profile* FindById(uint32_t id) const;

    // The Add button: a new record with the catalogue's defaults and that name (cut to 19
    // characters) is appended and made current. Refused for an empty name and when the list
    // holds 30 records already.
    ProfileEdit AddProfile(std::u16string_view name);
    // The Delete button: removes that very record (two records may share an id, so never
    // "the one with this id"). When it was current, the first remaining record becomes
    // current. Refused for the last record and for one not in the list.
    ProfileEdit RemoveProfile(const Profile* profile);

    // Replaces the list with the used slots of pro.dct and returns how many were read.
    // The current record is cleared. Files left in the data folder by a save that was cut
    // short are removed first. Anything but a regular file at pro.dct reads as no file.
    size_t LoadProfiles();
    // Writes pro.dct; on failure the file on disk and the records in memory stay as they were.
    // A pro.dct that was there but could not be read at the last load (no permission, a read
    // error) is not overwritten: it is first kept aside as pro.dct.unreadable.
    StoreResult SaveProfiles() const;
    // The id stored in curid.dct, or 0 when the file is missing, not a regular file or
    // shorter than 4 bytes.
    uint32_t ReadCurrentId() const;
    // Stores the current record's id; does nothing (and fails) without one.
    StoreResult WriteCurrentId() const;
    // Both files: pro.dct first, and curid.dct only once pro.dct is stored, so curid.dct
    // never names a profile that is not on disk.
    StoreResult Store() const;

    // What the main window does the first time it is shown: load pro.dct; when fewer than two
    // records came, append new ones up to two, the first named by the text tc_adv_str1 and
    // the second by tc_adv_str2; make the record named by curid.dct current, or the first.
    // Returns true when it made new records (the caller decides when to store them).
    // It runs once per store: later calls (the window shown again from the notification
    // area) change nothing and return false, so edits not yet saved stay.
    bool OpenAtStartUp();
    bool IsOpen() const { return m_bOpen; }

    // The restore-defaults button: the device block's defaults on the first two records, and
    // the first record current.
    void RestoreDefaults(ProfileBlock block);

    std::filesystem::path ProfileFilePath() const { return m_dataFolder / kProfileFileName; }
    std::filesystem::path CurrentIdFilePath() const { return m_dataFolder / kCurrentIdFileName; }

private:
    std::error_code KeepUnreadableAside() const;

    std::filesystem::path m_dataFolder;
    ProfileList m_list;
    Profile* m_pFile = nullptr;
    bool m_bOpen = false;
    // pro.dct exists but could not be read: its records may be the user's only copy.
    mutable bool m_bKeepUnreadable = false;
};

}  // namespace pexon
