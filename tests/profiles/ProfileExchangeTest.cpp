// .bk export and import against a real macro library in a folder of the test's own.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "tests/support/TempFolder.h"
#include "app/TextTable.h"
#include "catalogue/GlobalVars.h"
#include "macro/MacroLibrary.h"
#include "profiles/MacroKeys.h"
#include "platform/Text.h"
#include "profiles/ProfileExchange.h"

namespace pexon {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Offset of the first macro slot. A .bk file is this record area followed by ten 834-byte slots:
// 29888 + 10 × 834 = 38228.
constexpr size_t kSlot0 = 29888;

// Keeps every text shown or asked, in order. ConfirmMsg answers with confirm, which is false
// unless a test sets it.
class RecordingMessages : public LibraryMessages {
public:
    void ShowMsg(std::u16string_view text) override { shown.emplace_back(text); }
    bool ConfirmMsg(std::u16string_view text) override {
        shown.emplace_back(text);
        return confirm;
    }
    std::vector<std::u16string> shown;
    bool confirm = false;
};

// Events 0 and 1 both use the same key, so a macro's key can be found again after a round trip.
MacroRecord MakeMacro(std::u16string_view name, uint32_t id, uint16_t key = 0x41) {
    MacroRecord m = NewMacroRecord(name, id);
    SetMacroEventAt(m, 0, MacroEvent{key, 1, 30});
    SetMacroEventAt(m, 1, MacroEvent{key, 0, 0});
    return m;
}

// Sets the magic value and id so the record passes import checks. It also puts a non-default value
// in each block, so tests can see which block came from where.
std::unique_ptr<Profile> MakeProfile(uint32_t id, std::u16string_view name) {
    auto p = std::make_unique<Profile>();
    p->dwMagicNumber = kProfileMagic;
    p->profileId = id;
    SetProfileName(*p, name);
    SetLinkedProgram(*p, u"race.exe");
    p->ms.dpi[2].x = 2400;
    p->kb.groupColours[4][100] = 0x123456;
    p->pad.curLedMode = 7;
    return p;
}

// A key runs a macro only when funid has the macro kind; dwMacroId alone is not enough, as the
// cases below show.
void AssignMacro(KeyEntry& key, uint32_t macroId) {
    key.funid = MakeFunid(kKindMacro, 0);
    key.dwMacroId = macroId;
}

// Assumes the serialized form is the 834 bytes of one slot, as SlotOf and BkImage expect.
std::vector<uint8_t> BytesOf(const MacroRecord& m) {
    const MacroBytes b = MacroRecordToBytes(m);
    return {b.begin(), b.end()};
}

// Slot s starts at 29888 + s × 834; slot 9 spans 37394 to 38228, the end of the file.
std::vector<uint8_t> SlotOf(const std::vector<uint8_t>& file, size_t slot) {
    const auto start = file.begin() + static_cast<std::ptrdiff_t>(kSlot0 + slot * 834);
    return {start, start + 834};
}

// A profile file written by hand: the record and the given macros in the slots.
std::vector<uint8_t> BkImage(const Profile& p, const std::vector<MacroRecord>& slots) {
    // Slots not given stay zero-filled, which the reader takes as empty.
    std::vector<uint8_t> image(38228, 0);
    std::memcpy(image.data(), static_cast<const void*>(&p), sizeof p);
    for (size_t i = 0; i < slots.size(); ++i) {
        const std::vector<uint8_t> bytes = BytesOf(slots[i]);
        std::memcpy(image.data() + kSlot0 + i * 834, bytes.data(), 834);
    }
    return image;
}

// Keyboard keys, their Fn layers and the seven gestures count, and so does any mouse button in any
// mode. A mouse entry's Fn half never counts.
TEST(MacroKeys, AssignedMeansAMacroFunctionOnAnyEntryThatCanRunOne) {
    struct Case {
        const char* where;
        void (*place)(Profile&);
        bool assigned;
    };
    const Case cases[] = {
        {"mouse mode 2 button 3", [](Profile& p) { AssignMacro(p.ms.keys[1][2], 77); }, true},
        {"mouse mode 3 last button", [](Profile& p) { AssignMacro(p.ms.keys[2][20], 77); }, true},
        {"keyboard entry 149", [](Profile& p) { AssignMacro(p.kb.keys[149], 77); }, true},
        {"another macro id", [](Profile& p) { AssignMacro(p.kb.keys[0], 78); }, false},
        {"the id without the macro kind", [](Profile& p) { p.kb.keys[0].dwMacroId = 77; p.kb.keys[0].funid = MakeFunid(kKindKey, 0xA0); }, false},
        {"only on the Fn layer", [](Profile& p) { p.kb.keys[0].fn.funid = MakeFunid(kKindMacro, 0); p.kb.keys[0].fn.dwMacroId = 77; }, true},
        {"on the Fn layer of entry 149", [](Profile& p) { p.kb.keys[149].fn.funid = MakeFunid(kKindMacro, 0); p.kb.keys[149].fn.dwMacroId = 77; }, true},
        {"the Fn layer's id without the macro kind", [](Profile& p) { p.kb.keys[3].fn.funid = MakeFunid(kKindMedia, 38); p.kb.keys[3].fn.dwMacroId = 77; }, false},
        {"only on a gesture", [](Profile& p) { AssignMacro(p.kb.gestures[0], 77); }, true},
        {"on the last gesture", [](Profile& p) { AssignMacro(p.kb.gestures[6], 77); }, true},
        // A mouse button has no Fn layer: bytes left there by anything run nothing.
        {"a mouse entry's unused Fn half", [](Profile& p) { p.ms.keys[0][0].fn.funid = MakeFunid(kKindMacro, 0); p.ms.keys[0][0].fn.dwMacroId = 77; }, false},
    };
    // Each case starts from a fresh profile, so only one placement is present at a time.
    for (const Case& c : cases) {
        auto p = MakeProfile(1, u"p");
        c.place(*p);
        EXPECT_EQ(IsMacroAssigned(*p, 77), c.assigned) << c.where;
    }
}

// The walk numbers 370 entries: mouse 3 × 21 as 0 to 62, keyboard keys as 63 to 212, their Fn
// layers as 213 to 362, and gestures as 363 to 369.
TEST(MacroKeys, TheWalkGoesMouseKeyboardFnLayerGestures) {
    auto p = MakeProfile(1, u"p");
    AssignMacro(p->ms.keys[0][0], 1);
    AssignMacro(p->ms.keys[2][20], 2);
    AssignMacro(p->kb.keys[0], 3);
    AssignMacro(p->kb.keys[149], 4);
    p->kb.keys[0].fn.funid = MakeFunid(kKindMacro, 0);
    p->kb.keys[0].fn.dwMacroId = 5;
    p->kb.keys[149].fn.funid = MakeFunid(kKindMacro, 0);
    p->kb.keys[149].fn.dwMacroId = 6;
    AssignMacro(p->kb.gestures[0], 7);
    AssignMacro(p->kb.gestures[6], 8);
    EXPECT_EQ(kMacroKeyCount, 370u);
    // For example, ms.keys[2][20] is 2 × 21 + 20 = 62, Fn of key 149 is 213 + 149 = 362, and
    // gesture 6 is 363 + 6 = 369.
    const std::pair<size_t, uint32_t> expected[] = {{0, 1}, {62, 2}, {63, 3}, {212, 4}, {213, 5}, {362, 6}, {363, 7}, {369, 8}};
    size_t found = 0;
    // Entries with id 0 are skipped, so only the eight assigned entries are matched in order.
    for (size_t n = 0; n < kMacroKeyCount; ++n) {
        if (MacroIdAt(*p, n) == 0) continue;
        ASSERT_LT(found, std::size(expected));
        EXPECT_EQ(n, expected[found].first);
        EXPECT_EQ(MacroIdAt(*p, n), expected[found].second);
        ++found;
    }
    EXPECT_EQ(found, std::size(expected));
    // Written through the walk, a change lands in the record.
    *MacroKeyAt(*p, 213).macroId = 55;
    *MacroKeyAt(*p, 369).macroId = 88;
    // MacroKeyAt hands out a pointer into the profile itself, not a copy.
    EXPECT_EQ(p->kb.keys[0].fn.dwMacroId, 55u);
    EXPECT_EQ(p->kb.gestures[6].dwMacroId, 88u);
}

// The profile name plus ".bk" is cut to 19 units. A 17-unit name loses the "k", and a 19-unit name
// keeps no extension.
TEST(ProposedExportFileName, NameAndExtensionCutTo19WithoutPathSeparators) {
    struct Case {
        const char16_t* name;
        const char16_t* proposed;
    };
    // Both '/' and '\\' become '_', so "../up/and\\away" gives ".._up_and_away.bk".
    const Case cases[] = {
        {u"Game", u"Game.bk"},
        {u"Sixteen chars ok", u"Sixteen chars ok.bk"},
        {u"Seventeen chars!!", u"Seventeen chars!!.b"},
        {u"Nineteen characters", u"Nineteen characters"},
        {u"../up/and\\away", u".._up_and_away.bk"},
    };
    for (const Case& c : cases) {
        auto p = MakeProfile(1, c.name);
        EXPECT_EQ(ProposedExportFileName(*p), c.proposed) << ::testing::PrintToString(std::u16string(c.name));
    }
}

// The library writes its Mac folder under gVar.DataFolder, so each test points it at a temporary
// folder before Load. TearDown clears it again.
class ExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        gVar.DataFolder = m_data.Path();
        m_library.Load();
    }
    void TearDown() override { gVar.DataFolder.clear(); }

    // Runs ImportProfile, keeps its result in m_result and returns each text passed to the message
    // sink.
    std::vector<std::u16string> Messages(const fs::path& file, Profile& target) {
        std::vector<std::u16string> shown;
        m_result = ImportProfile(target, file, m_library, [&](std::u16string_view t) { shown.emplace_back(t); });
        return shown;
    }

    TempFolder m_data{"exchange"};
    TempFolder m_files{"bk"};
    // m_list and m_messages are declared before m_library, which takes them by reference, so both
    // exist before it is built.
    MacroList m_list;
    RecordingMessages m_messages;
    CMacroLibrary m_library{m_list, m_messages};
    // Holds the last import's result; the initial value only marks that no import has run yet.
    ImportResult m_result = ImportResult::Imported;
};

// With no macro keys every slot stays zero, and the file keeps its full 38228 bytes.
TEST_F(ExchangeTest, AProfileWithoutMacroKeysWritesTheRecordAndTenEmptySlots) {
    const auto p = MakeProfile(0x1234, u"Plain");
    const MacroList none;
    const fs::path file = m_files / "plain.bk";
    ASSERT_TRUE(ExportProfile(*p, none, file, nullptr));
    const std::vector<uint8_t> bytes = ReadBytes(file);
    ASSERT_EQ(bytes.size(), 38228u);
    // The first 29888 bytes are the profile record as it is held in memory.
    EXPECT_EQ(std::memcmp(bytes.data(), p.get(), 29888), 0);
    EXPECT_TRUE(std::all_of(bytes.begin() + kSlot0, bytes.end(), [](uint8_t b) { return b == 0; }));
}

// Slots are filled in walk order, with the mouse walked before the keyboard. Ids missing from the
// list are skipped and take no slot.
TEST_F(ExchangeTest, OnlyTheFirstTenMacroKeysAreCarriedMouseBeforeKeyboard) {
    MacroList macros;
    std::vector<MacroRecord> m;
    for (uint32_t i = 0; i < 12; ++i) {
        m.push_back(MakeMacro(u"macro" + std::u16string(1, char16_t(u'a' + i)), 0x100 + i));
        macros.Add(m.back());
    }
    auto p = MakeProfile(1, u"Twelve");
    // Keyboard first in the record, but the mouse is walked first.
    AssignMacro(p->kb.keys[0], 0x108);
    AssignMacro(p->kb.keys[5], 0x109);
    AssignMacro(p->kb.keys[6], 0x999);  // not in the library: carried by nothing
    AssignMacro(p->kb.keys[7], 0x10A);
    AssignMacro(p->kb.keys[149], 0x10B);
    // Mouse slots: 0x100 to 0x104, then 0x105 and 0x106 in mode 3, then 0x100 again from button
    // 20, which makes seven.
    for (uint32_t i = 0; i < 5; ++i) AssignMacro(p->ms.keys[0][i], 0x100 + i);
    AssignMacro(p->ms.keys[2][0], 0x105);
    AssignMacro(p->ms.keys[2][1], 0x106);
    AssignMacro(p->ms.keys[2][20], 0x100);  // used twice: carried twice

    const std::vector<uint8_t> image = BuildExportImage(*p, macros);
    ASSERT_EQ(image.size(), 38228u);
    // Seven mouse slots, then keyboard keys 0 and 5 fill the ten; keys 7 and 149 find no slot
    // left.
    const uint32_t expected[10] = {0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x100, 0x108, 0x109};
    for (size_t s = 0; s < 10; ++s) EXPECT_EQ(SlotOf(image, s), BytesOf(m[expected[s] - 0x100])) << s;
}

// A macro run only by a key's Fn layer or a gesture key: Delete refuses it as assigned, the
// .bk carries it and an import brings it back to those keys.
TEST_F(ExchangeTest, FnLayerAndGestureMacrosAreAssignedCarriedAndImported) {
    // Each add writes a file to Mac, which the delete checks below expect to stay in place.
    ASSERT_TRUE(m_library.Add_Macro(MakeMacro(u"FnOnly", 0x71, 'F')));
    ASSERT_TRUE(m_library.Add_Macro(MakeMacro(u"GestureOnly", 0x72, 'G')));
    ASSERT_TRUE(m_library.Add_Macro(MakeMacro(u"Free", 0x73)));
    auto p = MakeProfile(0x40, u"Keys");
    p->kb.keys[9].fn.funid = MakeFunid(kKindMacro, 0);
    p->kb.keys[9].fn.dwMacroId = 0x71;
    AssignMacro(p->kb.gestures[2], 0x72);
    // Delete asks this predicate whether a macro is in use.
    const auto isAssigned = [&p](uint32_t id) { return IsMacroAssigned(*p, id); };

    // Each delete gets past the confirmation and reaches the in-use check.
    m_messages.confirm = true;
    for (const char16_t* name : {u"FnOnly", u"GestureOnly"}) {
        SCOPED_TRACE(Utf16ToUtf8(name));
        m_messages.shown.clear();
        CTreeItem* item = m_library.Tree().FindChild(nullptr, name);
        ASSERT_NE(item, nullptr);
        m_library.Tree().SelectItem(item);
        // Delete refuses an assigned macro and returns false.
        EXPECT_FALSE(m_library.Delete(isAssigned));
        // The confirmation is shown first, then the refusal as the second message.
        ASSERT_EQ(m_messages.shown.size(), 2u);  // the question, then the refusal
        EXPECT_EQ(m_messages.shown[1], Text("tc_macro_msg18"));
        EXPECT_TRUE(fs::exists(gVar.DataFolder / "Mac" / (std::u16string(name) + u".mck")));
    }
    EXPECT_EQ(m_list.Count(), 3u);
    m_library.Tree().SelectItem(m_library.Tree().FindChild(nullptr, u"Free"));
    // "Free" is assigned nowhere, so it is removed and the list drops to two.
    EXPECT_TRUE(m_library.Delete(isAssigned));
    EXPECT_EQ(m_list.Count(), 2u);

    const fs::path file = m_files / "keys.bk";
    ASSERT_TRUE(ExportProfile(*p, m_list, file, nullptr));
    const std::vector<uint8_t> bytes = ReadBytes(file);
    ASSERT_EQ(bytes.size(), 38228u);
    // In the walk, Fn layers (213 to 362) come before gestures (363 to 369), so the Fn macro takes
    // slot 0.
    EXPECT_EQ(SlotOf(bytes, 0), BytesOf(*m_list.FindById(0x71)));  // the Fn layer comes first
    EXPECT_EQ(SlotOf(bytes, 1), BytesOf(*m_list.FindById(0x72)));
    // Only two macros are carried, so slot 2 stays zero.
    EXPECT_EQ(SlotOf(bytes, 2), std::vector<uint8_t>(834, 0));

    // Into a profile whose keys run nothing: the keys run the library's macros of those names.
    auto target = MakeProfile(0x41, u"In");
    // The library already holds macros named FnOnly and GestureOnly, so the keys take those
    // library ids and no copy is added.
    Messages(file, *target);
    ASSERT_EQ(m_result, ImportResult::Imported);
    EXPECT_EQ(target->kb.keys[9].fn.dwMacroId, 0x71u);
    EXPECT_EQ(target->kb.gestures[2].dwMacroId, 0x72u);
}

TEST_F(ExchangeTest, ImportGivesCarriedFnLayerAndGestureMacrosNewIdsAndRepointsTheirKeys) {
    auto source = MakeProfile(0x50, u"Source");
    source->kb.keys[4].fn.funid = MakeFunid(kKindMacro, 0);
    source->kb.keys[4].fn.dwMacroId = 0x81;
    AssignMacro(source->kb.gestures[5], 0x82);
    AssignMacro(source->kb.keys[6], 0x82);  // the same macro on a key of the first layer
    const std::vector<uint8_t> image = BkImage(*source, {MakeMacro(u"Fn81", 0x81), MakeMacro(u"Gesture82", 0x82)});
    auto target = MakeProfile(0x51, u"Target");
    uint32_t next = 0x9000;
    // The generator hands out 0x9001, 0x9002 and so on as new ids.
    ASSERT_EQ(ImportProfileImage(*target, image, m_library, nullptr, [&next] { return ++next; }), ImportResult::Imported);
    ASSERT_EQ(m_list.Count(), 2u);
    const uint32_t fnId = target->kb.keys[4].fn.dwMacroId;
    const uint32_t gestureId = target->kb.gestures[5].dwMacroId;
    ASSERT_NE(m_list.FindById(fnId), nullptr);
    EXPECT_EQ(MacroName(*m_list.FindById(fnId)), u"Fn81");
    ASSERT_NE(m_list.FindById(gestureId), nullptr);
    EXPECT_EQ(MacroName(*m_list.FindById(gestureId)), u"Gesture82");
    // A first-layer key that named the same old id follows the gesture macro to its new id.
    EXPECT_EQ(target->kb.keys[6].dwMacroId, gestureId);
}

TEST_F(ExchangeTest, TheTenSlotLimitStaysFnLayerAndGesturesComeLast) {
    MacroList macros;
    for (uint32_t i = 0; i < 12; ++i) macros.Add(MakeMacro(u"m" + std::u16string(1, char16_t(u'a' + i)), 0x200 + i));
    auto p = MakeProfile(1, u"Full");
    // Nine keyboard keys fill slots 0 to 8.
    for (uint32_t i = 0; i < 9; ++i) AssignMacro(p->kb.keys[i], 0x200 + i);
    AssignMacro(p->kb.gestures[0], 0x20A);
    // Fn entry 140 is walk index 353, which is before every gesture, so it gets the tenth slot.
    p->kb.keys[140].fn.funid = MakeFunid(kKindMacro, 0);
    p->kb.keys[140].fn.dwMacroId = 0x209;
    const std::vector<uint8_t> image = BuildExportImage(*p, macros);
    ASSERT_EQ(image.size(), 38228u);
    EXPECT_EQ(SlotOf(image, 9), BytesOf(*macros.FindById(0x209)));
    // The gesture's macro would be the eleventh: the file has no room for it.
    for (size_t s = 0; s < 10; ++s) EXPECT_NE(SlotOf(image, s), BytesOf(*macros.FindById(0x20A))) << s;
}

// After an import, everything except the id and the name comes from the file's record, with macro
// ids rewritten.
TEST_F(ExchangeTest, ImportKeepsTheTargetsIdAndNameAndRepointsEveryKey) {
    auto source = MakeProfile(0xABCDE, u"From elsewhere");
    AssignMacro(source->ms.keys[0][3], 0x55);
    AssignMacro(source->kb.keys[10], 0x55);   // a later key naming the same macro
    AssignMacro(source->kb.keys[11], 0x66);
    // An id with no carried macro is left as it is.
    AssignMacro(source->kb.keys[12], 0x4242);  // its macro is not in the file
    const MacroRecord burst = MakeMacro(u"Burst", 0x55, 0x42);
    const MacroRecord combo = MakeMacro(u"Combo", 0x66, 0x43);
    const fs::path file = m_files / "p.bk";
    WriteBytes(file, BkImage(*source, {burst, burst, combo}));

    auto target = MakeProfile(0x777, u"Mine");
    // A clean import shows no message.
    const std::vector<std::u16string> shown = Messages(file, *target);
    ASSERT_EQ(m_result, ImportResult::Imported);
    EXPECT_TRUE(shown.empty());
    // Id and name stay the target's. The linked program, DPI and colours match because MakeProfile
    // set the same values in both profiles.
    EXPECT_EQ(target->profileId, 0x777u);
    EXPECT_EQ(ProfileName(*target), u"Mine");
    EXPECT_EQ(LinkedProgram(*target), u"race.exe");
    EXPECT_EQ(target->ms.dpi[2].x, 2400);
    EXPECT_EQ(target->kb.groupColours[4][100], 0x123456u);

    // Each carried macro once, under a new id, with its events; the keys follow it.
    ASSERT_EQ(m_list.Count(), 2u);
    // Burst sits in two slots but is added once; both keys naming 0x55 get the one new id.
    const uint32_t burstId = target->ms.keys[0][3].dwMacroId;
    const uint32_t comboId = target->kb.keys[11].dwMacroId;
    EXPECT_NE(burstId, 0x55u);
    EXPECT_NE(comboId, 0x66u);
    EXPECT_EQ(target->kb.keys[10].dwMacroId, burstId);
    // An id with no carried macro keeps its old value.
    EXPECT_EQ(target->kb.keys[12].dwMacroId, 0x4242u);
    ASSERT_NE(m_list.FindById(burstId), nullptr);
    EXPECT_EQ(MacroName(*m_list.FindById(burstId)), u"Burst");
    EXPECT_EQ(MacroEventAt(*m_list.FindById(burstId), 0).wKey, 0x42);
    EXPECT_EQ(MacroName(*m_list.FindById(comboId)), u"Combo");
    EXPECT_TRUE(fs::exists(m_data / "Mac" / "Burst.mck"));
    EXPECT_TRUE(fs::exists(m_data / "Mac" / "Combo.mck"));

    // Everything else is the file's record.
    auto expected = MakeProfile(0x777, u"Mine");
    *expected = *source;
    // The expected image is the source record with the target's id and name and the three
    // rewritten macro ids.
    expected->profileId = 0x777;
    SetProfileName(*expected, u"Mine");
    expected->ms.keys[0][3].dwMacroId = burstId;
    expected->kb.keys[10].dwMacroId = burstId;
    expected->kb.keys[11].dwMacroId = comboId;
    EXPECT_EQ(std::memcmp(target.get(), expected.get(), sizeof(Profile)), 0);
}

// The second import finds the macro the first import added, so the count stays at one.
TEST_F(ExchangeTest, ImportingTheSameFileTwiceAddsItsMacrosOnce) {
    auto source = MakeProfile(0x1, u"Src");
    AssignMacro(source->ms.keys[1][0], 0x55);
    const fs::path file = m_files / "twice.bk";
    WriteBytes(file, BkImage(*source, {MakeMacro(u"Twice", 0x55)}));

    auto first = MakeProfile(0x10, u"First");
    auto second = MakeProfile(0x20, u"Second");
    Messages(file, *first);
    ASSERT_EQ(m_result, ImportResult::Imported);
    // The macro file from the first import is still in place when the second import runs.
    Messages(file, *second);
    ASSERT_EQ(m_result, ImportResult::Imported);
    EXPECT_EQ(m_list.Count(), 1u);
    // The second import's keys run the macro the first one added.
    EXPECT_EQ(second->ms.keys[1][0].dwMacroId, first->ms.keys[1][0].dwMacroId);
    EXPECT_NE(m_list.FindById(first->ms.keys[1][0].dwMacroId), nullptr);
}

// Old ids are mapped to new ones together. Rewriting key by key would first turn Alpha's key into
// 0x22 and then move it on with Beta's.
TEST_F(ExchangeTest, ANewIdEqualToAnotherKeysOldIdDoesNotMixTheMacrosUp) {
    auto source = MakeProfile(0x1, u"Src");
    AssignMacro(source->ms.keys[0][0], 0x11);
    AssignMacro(source->ms.keys[0][1], 0x22);
    const std::vector<uint8_t> image = BkImage(*source, {MakeMacro(u"Alpha", 0x11), MakeMacro(u"Beta", 0x22)});
    // Alpha's new id is Beta's id in the file.
    std::vector<uint32_t> ids = {0x22, 0x33};
    // ids.at throws if the import asks for more than the two ids given.
    size_t next = 0;
    auto target = MakeProfile(0x2, u"Dst");
    ASSERT_EQ(ImportProfileImage(*target, image, m_library, nullptr, [&] { return ids.at(next++); }),
              ImportResult::Imported);
    ASSERT_EQ(m_list.Count(), 2u);
    // Alpha's key gets 0x22 and Beta's gets 0x33, each from its own old id.
    EXPECT_EQ(target->ms.keys[0][0].dwMacroId, 0x22u);
    EXPECT_EQ(target->ms.keys[0][1].dwMacroId, 0x33u);
    EXPECT_EQ(MacroName(*m_list.FindById(0x22)), u"Alpha");
    EXPECT_EQ(MacroName(*m_list.FindById(0x33)), u"Beta");
}

TEST_F(ExchangeTest, ExportThenImportRoundTripsThroughTheLibrary) {
    ASSERT_TRUE(m_library.Add_Macro(MakeMacro(u"Mine", 0x321)));
    auto p = MakeProfile(0x99, u"Out");
    AssignMacro(p->kb.keys[3], 0x321);
    const fs::path file = m_files / "round.bk";
    ASSERT_TRUE(ExportProfile(*p, m_list, file, nullptr));
    EXPECT_EQ(SlotOf(ReadBytes(file), 0), BytesOf(*m_list.FindById(0x321)));

    auto target = MakeProfile(0x98, u"In");
    Messages(file, *target);
    ASSERT_EQ(m_result, ImportResult::Imported);
    // The carried macro's name is already in the library, so nothing is added and the key keeps
    // 0x321.
    EXPECT_EQ(m_list.Count(), 1u);  // "Mine" was there already
    EXPECT_EQ(target->kb.keys[3].dwMacroId, 0x321u);
}

// Each case must leave the target byte-for-byte unchanged and add nothing to the library.
TEST_F(ExchangeTest, FilesThatAreNoProfileChangeNothing) {
    auto valid = MakeProfile(0x5, u"v");
    AssignMacro(valid->ms.keys[0][0], 0x55);
    auto noMagic = MakeProfile(0x5, u"v");
    // This differs from the magic MakeProfile sets.
    noMagic->dwMagicNumber = 0xFCFB7794;
    // Id 0 is refused even when the magic is right.
    auto idZero = MakeProfile(0, u"v");
    const std::vector<uint8_t> goodImage = BkImage(*valid, {MakeMacro(u"Never", 0x55)});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool create;
        ImportResult result;
        const char16_t* message;
    };
    // The missing-file text has no full stop and the empty-file text has one, so each comes from
    // its own branch.
    const Case cases[] = {
        {"missing file", {}, false, ImportResult::CannotOpen, u"Open profile failed"},
        {"empty file", {}, true, ImportResult::Empty, u"Open profile failed."},
        {"wrong magic", BkImage(*noMagic, {MakeMacro(u"Never", 0x55)}), true, ImportResult::NotAProfile,
         u"This is not a valid profile"},
        {"magic but id 0", BkImage(*idZero, {}), true, ImportResult::NotAProfile, u"This is not a valid profile"},
        {"cut before the id", std::vector<uint8_t>(goodImage.begin(), goodImage.begin() + 8), true,
         ImportResult::NotAProfile, u"This is not a valid profile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = m_files / "bad.bk";
        // The file is removed first, so "missing file" finds nothing left over from the case
        // before.
        fs::remove(file);
        if (c.create) WriteBytes(file, c.bytes);
        auto target = MakeProfile(0x42, u"Keep");
        const auto before = std::make_unique<Profile>(*target);
        const std::vector<std::u16string> shown = Messages(file, *target);
        EXPECT_EQ(m_result, c.result);
        EXPECT_EQ(shown, std::vector<std::u16string>{c.message});
        // Failure leaves the target record exactly as it was.
        EXPECT_EQ(std::memcmp(target.get(), before.get(), sizeof(Profile)), 0);
        EXPECT_EQ(m_list.Count(), 0u);
    }
}

TEST_F(ExchangeTest, AFolderInPlaceOfTheFileCannotBeOpened) {
    auto target = MakeProfile(0x42, u"Keep");
    // A folder path fails the same way as a missing file.
    const std::vector<std::u16string> shown = Messages(m_files.Path(), *target);
    EXPECT_EQ(m_result, ImportResult::CannotOpen);
    EXPECT_EQ(shown, std::vector<std::u16string>{u"Open profile failed"});
}

TEST_F(ExchangeTest, ShortAndLongFilesReadOnlyTheirFirst38228Bytes) {
    auto source = MakeProfile(0x5, u"Short");
    AssignMacro(source->ms.keys[0][0], 0x55);
    AssignMacro(source->ms.keys[0][1], 0x66);
    const std::vector<uint8_t> full = BkImage(*source, {MakeMacro(u"InFile", 0x55), MakeMacro(u"CutOff", 0x66)});

    // The second slot is cut in half: it reads as a half-zero record without its id.
    const fs::path shortFile = m_files / "short.bk";
    // The file keeps slot 0 whole and only 3 bytes of slot 1, so the rest of slot 1 reads as zero.
    WriteBytes(shortFile, std::vector<uint8_t>(full.begin(), full.begin() + kSlot0 + 834 + 3));
    auto target = MakeProfile(0x42, u"Keep");
    Messages(shortFile, *target);
    ASSERT_EQ(m_result, ImportResult::Imported);
    // Only InFile is added.
    EXPECT_EQ(m_list.Count(), 1u);
    EXPECT_NE(target->ms.keys[0][0].dwMacroId, 0x55u);
    // The cut-off slot carries no usable macro, so this key keeps its old id.
    EXPECT_EQ(target->ms.keys[0][1].dwMacroId, 0x66u);  // its macro was not in the file

    // Bytes past the 38228 (here a whole valid profile again) are never looked at.
    std::vector<uint8_t> longer = BkImage(*MakeProfile(0x6, u"Long"), {});
    // The first 38228 bytes are the "Long" profile with empty slots; the valid profile comes after
    // them.
    longer.insert(longer.end(), full.begin(), full.end());
    const fs::path longFile = m_files / "long.bk";
    WriteBytes(longFile, longer);
    auto other = MakeProfile(0x43, u"Other");
    Messages(longFile, *other);
    ASSERT_EQ(m_result, ImportResult::Imported);
    // The imported record is the "Long" one, whose buttons run nothing.
    EXPECT_EQ(other->ms.keys[0][0].funid, 0u);
    // Still one, from the short file; the long file added none.
    EXPECT_EQ(m_list.Count(), 1u);
}

// The names carry path separators or "..", one record has a bad magic value, and one has a name
// with no terminating zero.
TEST_F(ExchangeTest, CarriedMacrosWithHostileOrDamagedContentNeverLeaveTheLibraryFolder) {
    auto source = MakeProfile(0x5, u"Hostile");
    MacroRecord up = MakeMacro(u"../../escape", 0x51);
    MacroRecord slash = MakeMacro(u"sub/dir", 0x52);
    MacroRecord dots = MakeMacro(u"..", 0x53);
    MacroRecord garbage = MakeMacro(u"Garbage", 0x54);
    garbage.dwMagicNumber = 0xDEADBEEF;
    MacroRecord unterminated = MakeMacro(u"", 0x55);
    // 40 units fill the name field's 80 bytes.
    const std::u16string zs(40, u'z');  // the whole field, no terminating zero
    std::memcpy(reinterpret_cast<uint8_t*>(&unterminated) + offsetof(MacroRecord, szName), zs.data(), 80);
    const std::vector<MacroRecord> slots = {up, slash, dots, garbage, unterminated};
    // Keys 0 to 4 each name one slot's macro.
    for (uint32_t i = 0; i < slots.size(); ++i) AssignMacro(source->kb.keys[i], 0x51 + i);
    const fs::path file = m_files / "hostile.bk";
    WriteBytes(file, BkImage(*source, slots));

    test::LogCapture log;
    auto target = MakeProfile(0x42, u"Keep");
    Messages(file, *target);
    ASSERT_EQ(m_result, ImportResult::Imported);

    // Only the record whose name merely lacked its zero is added, under its first 39 units.
    ASSERT_EQ(m_list.Count(), 1u);
    // Key 4 named the unterminated record, the only one added.
    const uint32_t addedId = target->kb.keys[4].dwMacroId;
    ASSERT_NE(m_list.FindById(addedId), nullptr);
    // The name is read as its first 39 units.
    EXPECT_EQ(MacroName(*m_list.FindById(addedId)), std::u16string(39, u'z'));
    // Keys whose macros were refused keep their old ids.
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(target->kb.keys[i].dwMacroId, 0x51 + i) << i;
    // The bad magic value is logged in lower-case hex.
    EXPECT_TRUE(log.Contains("Add_Macro: FAILED, dwMagicNumber=0xdeadbeef"));

    // Nothing appeared beside the library: the data folder holds only Mac with one file.
    std::vector<fs::path> found;
    // The whole data folder is listed, so a file that escaped Mac would show up here.
    for (const auto& e : fs::recursive_directory_iterator(m_data.Path())) found.push_back(e.path());
    for (const auto& e : fs::directory_iterator(m_files.Path())) {
        EXPECT_EQ(e.path().filename(), "hostile.bk");
    }
    // Exactly two entries: the Mac folder and the one macro file.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], m_data / "Mac");
    EXPECT_EQ(found[1], m_data / "Mac" / (std::string(39, 'z') + ".mck"));
}

// Each failed export sends "Create profile failed." to the sink and returns false.
TEST_F(ExchangeTest, AnExportThatCannotBeWrittenSaysSoAndTouchesNothing) {
    const auto p = MakeProfile(0x1, u"x");
    std::vector<std::u16string> shown;
    const auto sink = [&](std::u16string_view t) { shown.emplace_back(t); };
    // The parent folder does not exist.
    EXPECT_FALSE(ExportProfile(*p, m_list, m_files / "missing" / "x.bk", sink));
    // A folder where the file should go stays a folder.
    fs::create_directories(m_files / "taken.bk" / "inner");
    // The path names an existing folder, which is neither written nor removed.
    EXPECT_FALSE(ExportProfile(*p, m_list, m_files / "taken.bk", sink));
    EXPECT_TRUE(fs::is_directory(m_files / "taken.bk" / "inner"));
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"Create profile failed.", u"Create profile failed."}));
}

}  // namespace
}  // namespace pexon
