/*
 * Keeps the ordered list of profile records in memory and moves it to and from two files in the
 * data folder: a fixed-size image of 30 record slots, and four bytes holding the current record's
 * id. Loading first removes leftovers of cut-short saves, then reads the image and turns each slot
 * with a non-zero id into its own allocation. Saving rebuilds the full image from the list and
 * writes it atomically, after first moving aside a file that exists but could not be read. Every
 * path that sets the current pointer m_pFile sets it to a record of the list or to null.
 * OpenAtStartUp runs once: it loads, tops the list up to two records and picks the current one by
 * the stored id.
 */
#include "profiles/ProfileStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "app/Log.h"
#include "app/TextTable.h"
#include "macro/MacroFiles.h"
#include "platform/AtomicFile.h"

namespace pexon {
namespace {

// The id is copied out of the raw slot at its offset in Profile, which needs no alignment; the
// slot must reach past that field, and callers pass a whole kProfileSize buffer.
uint32_t IdOfSlot(std::span<const uint8_t> slot) {
    uint32_t id = 0;
    std::memcpy(&id, slot.data() + offsetof(Profile, profileId), sizeof id);
    return id;
}

// A failed atomic write cannot say which step failed; a full or broken disk is a write
// failure, anything else (missing folder, no permission, a folder in the way) a create one.
bool IsWriteError(const std::error_code& ec) {
    // EDQUOT is compared by its raw value because std::errc has no disk-quota member.
    return ec == std::errc::no_space_on_device || ec == std::errc::io_error || ec == std::errc::file_too_large ||
           ec.value() == EDQUOT;
}

// "pro.dct.XXXXXX" or "curid.dct.XXXXXX": what older versions left when killed mid-save.
bool IsFormerTemporaryOfStore(std::string_view name) {
    for (std::string_view target : {std::string_view(kProfileFileName), std::string_view(kCurrentIdFileName)}) {
        // Name length is the target plus a dot plus six characters; for the 7-character pro.dct,
        // that is 14.
        if (name.size() != target.size() + 7 || !name.starts_with(target) || name[target.size()] != '.') continue;
        const std::string_view random = name.substr(target.size() + 1);
        if (std::all_of(random.begin(), random.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
            return true;
    }
    return false;
}

void RemoveStoreLeftovers(const std::filesystem::path& folder) {
    RemoveStaleTemporaries(folder);
    std::error_code ec;
    // A folder that cannot be opened sets ec and skips the loop; a later iteration error ends it
    // early.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Only regular files are unlinked; a failed unlink is ignored and simply retried at the
        // next load.
        if (IsFormerTemporaryOfStore(it->path().filename().string()) && it->is_regular_file(ec)) {
            ::unlink(it->path().c_str());
        }
    }
}

// New records fill the first two places with these names.
constexpr const char* kFirstProfileNames[] = {"tc_adv_str1", "tc_adv_str2"};

}  // namespace

std::string_view RefusalTextKey(ProfileEdit edit) {
    switch (edit) {
    case ProfileEdit::Done: return {};
    case ProfileEdit::EmptyName: return "tc_msg21";
    // A full list and a failed allocation share one text; the return after the switch covers
    // values outside the enum.
    case ProfileEdit::ListFull:
    case ProfileEdit::NoMemory: return "tc_msg22";
    case ProfileEdit::LastProfile:
    case ProfileEdit::NotInList: return "tc_msg8";
    }
    return "tc_msg8";
}

ProfileList ProfilesFromFileImage(std::span<const uint8_t> image) {
    ProfileList list;
    for (size_t slot = 0; slot < kProfileSlots; ++slot) {
        const size_t start = slot * kProfileSize;
        // Example: an image of one and a half slots gives slot 0 whole, slot 1 half copied and
        // half zero, and slot 2 starts past the end and ends the loop.
        if (start >= image.size()) break;
        // A short file leaves the rest of its last slot zero, as if read into a zeroed buffer.
        std::array<uint8_t, kProfileSize> bytes{};
        const size_t n = std::min(kProfileSize, image.size() - start);
        std::memcpy(bytes.data(), image.data() + start, n);
        // Free slots are skipped, so records after a gap move up in the list.
        if (IdOfSlot(bytes) == 0) continue;
        try {
            auto profile = std::make_unique<Profile>();
            std::memcpy(static_cast<void*>(profile.get()), bytes.data(), kProfileSize);
            list.push_back(std::move(profile));
        } catch (const std::bad_alloc&) {
            // A record that cannot be allocated is left out; the others still load.
        }
    }
    return list;
}

std::vector<uint8_t> FileImageOfProfiles(const ProfileList& list) {
    std::vector<uint8_t> image(kProfileFileSize);
    FillFileImageOfProfiles(list, std::span<uint8_t, kProfileFileSize>(image.data(), kProfileFileSize));
    return image;
}

void FillFileImageOfProfiles(const ProfileList& list, std::span<uint8_t, kProfileFileSize> image) {
    // Zeroing first leaves every slot past the last stored record free.
    std::memset(image.data(), 0, image.size());
    size_t slot = 0;
    for (const auto& profile : list) {
        if (slot == kProfileSlots) break;
        // Records with id 0 take no slot, so the slot index can trail the list position.
        if (profile->profileId == 0) continue;
        std::memcpy(image.data() + slot * kProfileSize, static_cast<const void*>(profile.get()), kProfileSize);
        ++slot;
    }
}

CProfileStore::CProfileStore(std::filesystem::path dataFolder) : m_dataFolder(std::move(dataFolder)) {}

void CProfileStore::SetCurrent(Profile* profile) { m_pFile = ProfileIndexOf(profile) >= 0 ? profile : nullptr; }

Profile* CProfileStore::AppendCopy(const Profile& profile) {
    try {
        // Either allocation failing throws before the list changes, so on null the list is as it
        // was.
        m_list.push_back(std::make_unique<Profile>(profile));
        return m_list.back().get();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Profile* CProfileStore::ProfileAt(size_t n) const { return n < m_list.size() ? m_list[n].get() : nullptr; }

int CProfileStore::ProfileIndexOf(const Profile* profile) const {
    if (profile == nullptr) return -1;
    for (size_t i = 0; i < m_list.size(); ++i) {
        if (m_list[i].get() == profile) return static_cast<int>(i);
    }
    return -1;
}

Profile* CProfileStore::FindById(uint32_t id) const {
    if (id == 0) return nullptr;
    for (const auto& profile : m_list) {
        if (profile->profileId == id) return profile.get();
    }
    return nullptr;
}

ProfileEdit CProfileStore::AddProfile(std::u16string_view name) {
    if (name.empty()) return ProfileEdit::EmptyName;
    // An empty name is reported before a full list.
    if (m_list.size() >= kProfileSlots) return ProfileEdit::ListFull;
    const auto profile = CreateProfile(name);
    // CreateProfile's record is copied into a new allocation of the list; either step failing
    // reads as no memory.
    Profile* added = profile ? AppendCopy(*profile) : nullptr;
    if (added == nullptr) return ProfileEdit::NoMemory;
    m_pFile = added;
    return ProfileEdit::Done;
}

ProfileEdit CProfileStore::RemoveProfile(const Profile* profile) {
    const int index = ProfileIndexOf(profile);
    if (index < 0) return ProfileEdit::NotInList;
    // Membership is checked first, so a foreign record is NotInList even when one record remains.
    if (m_list.size() == 1) return ProfileEdit::LastProfile;
    // Taken before the erase, which destroys the record that profile points to.
    const bool wasCurrent = profile == m_pFile;
    m_list.erase(m_list.begin() + index);
    // At least one record remains here, because the list held two or more.
    if (wasCurrent) m_pFile = m_list.front().get();
    return ProfileEdit::Done;
}

size_t CProfileStore::LoadProfiles() {
    RemoveStoreLeftovers(m_dataFolder);
    std::vector<uint8_t> image;
    m_bKeepUnreadable = false;
    if (const std::error_code ec = ReadFileBytes(ProfileFilePath(), kProfileFileSize, image)) {
        LogWrite("Open pro file err=%d", ec.value());
        image.clear();
        struct stat st {};
        // An error with something still at the path (lstat does not follow a symlink) marks the
        // file to be kept aside at the next save; a missing file does not.
        m_bKeepUnreadable = ec != std::errc::no_such_file_or_directory && ::lstat(ProfileFilePath().c_str(), &st) == 0;
    }
    // Cleared before the list is replaced, because it points into the old list.
    m_pFile = nullptr;
    m_list = ProfilesFromFileImage(image);
    return m_list.size();
}

std::error_code CProfileStore::KeepUnreadableAside() const {
    std::error_code ec;
    // Tries pro.dct.unreadable, then pro.dct.unreadable-2 up to -9, moving on only while the name
    // is taken.
    for (int n = 1; n <= 9; ++n) {
        const std::string name = std::string(kProfileFileName) + ".unreadable" + (n > 1 ? "-" + std::to_string(n) : "");
        ec = MyMoveFile(ProfileFilePath(), m_dataFolder / name);
        if (!ec) {
            LogWrite("Save pro: the unreadable pro.dct is kept as %s", name.c_str());
            return {};
        }
        if (ec == std::errc::no_such_file_or_directory) return {};  // gone meanwhile
        if (ec != std::errc::file_exists) break;
    }
    LogWrite("Save pro: cannot keep the unreadable pro.dct aside, err=%d", ec.value());
    // After nine taken names, this is file_exists.
    return ec;
}

StoreResult CProfileStore::SaveProfiles() const {
    if (m_bKeepUnreadable) {
        // When keeping aside fails, nothing is written and the flag stays set, so the next save
        // tries again.
        if (const std::error_code ec = KeepUnreadableAside()) return {ec};
        // The flag is mutable so this const save can clear it once the file is out of the way.
        m_bKeepUnreadable = false;
    }
    const std::vector<uint8_t> image = FileImageOfProfiles(m_list);
    const std::error_code ec = WriteFileAtomically(ProfileFilePath(), image);
    if (ec) {
        if (IsWriteError(ec)) {
            LogWrite("Save pro: WriteFile err=%d", ec.value());
        } else {
            LogWrite("Save pro: CreateFile err=%d", ec.value());
        }
    }
    return {ec};
}

uint32_t CProfileStore::ReadCurrentId() const {
    std::vector<uint8_t> bytes;
    // A read error or a short file gives 0, which FindById never matches.
    if (ReadFileBytes(CurrentIdFilePath(), 4, bytes) || bytes.size() < 4) return 0;
    // Little-endian: bytes 01 02 00 00 give 0x0201, that is 513.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

StoreResult CProfileStore::WriteCurrentId() const {
    // Without a current record, the file is left untouched.
    if (m_pFile == nullptr) return {std::make_error_code(std::errc::invalid_argument)};
    const uint32_t id = m_pFile->profileId;
    const uint8_t bytes[4] = {uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), uint8_t(id >> 24)};
    return {WriteFileAtomically(CurrentIdFilePath(), bytes)};
}

StoreResult CProfileStore::Store() const {
    if (StoreResult saved = SaveProfiles(); !saved) return saved;
    return WriteCurrentId();
}

bool CProfileStore::OpenAtStartUp() {
    // Only the first call loads; later ones keep the list as it stands.
    if (m_bOpen) return false;
    m_bOpen = true;
    const size_t loaded = LoadProfiles();
    // Starts at the count read: 0 loaded adds both names, 1 adds only the second, 2 or more add
    // none. A record that cannot be made is skipped.
    for (size_t i = loaded; i < std::size(kFirstProfileNames); ++i) {
        if (const auto profile = CreateProfile(Text(kFirstProfileNames[i]))) AppendCopy(*profile);
    }
    // A stored id that no record carries falls back to the first record, or null for an empty
    // list.
    Profile* current = FindById(ReadCurrentId());
    m_pFile = current != nullptr ? current : ProfileAt(0);
    return Count() > loaded;
}

void CProfileStore::RestoreDefaults(ProfileBlock block) {
    // Only the first two records get defaults; any others stay as they are.
    for (size_t i = 0; i < 2 && i < m_list.size(); ++i) LoadDefaults(*m_list[i], block);
    m_pFile = ProfileAt(0);
}

}  // namespace pexon
