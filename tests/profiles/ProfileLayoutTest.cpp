// The record is read and written byte for byte, so every field must sit where the files put
// it. Each row fills one field through its name and checks which bytes of the image changed.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "profiles/Profile.h"

namespace pexon {
namespace {

// Each row names one field of the record, the byte offset and length the files expect for it, and
// a setter that fills it through its member name. Both layout tests walk these rows in order.
struct FieldRow {
    const char* field;
    size_t offset;
    size_t size;
    std::function<void(Profile&)> fill;  // sets every byte of the field to 0xA5
};

// memset covers `sizeof field` bytes, so an array member is filled whole and a nested record is
// filled across its padding too. The cast to void* lets memset take any member type, including
// struct members.
template <typename T>
void Fill(T& field) {
    std::memset(static_cast<void*>(&field), 0xA5, sizeof field);
}

// The static list is built on first call and shared by both tests. Rows must stay in offset order,
// each starting where the one before ends (name: 532 + 40 = 572 is where reserved 572 starts),
// because the gap test walks them in sequence.
const std::vector<FieldRow>& Rows() {
    // The block sizes follow from element sizes. 1008 = 18 × 56, 784 = 14 × 56 and 616 = 11 × 56
    // are LedMode arrays. 160 = 10 × 16 holds the DPI levels. The three mouse key tables each take
    // 1680 bytes (23236 + 1680 = 24916). The last row ends at 29272 + 616 = 29888, the full record
    // size.
    static const std::vector<FieldRow> rows = {
        // Header.
        {"reserved", 0, 4, [](Profile& p) { Fill(p.reserved0); }},
        {"magic", 4, 4, [](Profile& p) { Fill(p.dwMagicNumber); }},
        {"profileId", 8, 4, [](Profile& p) { Fill(p.profileId); }},
        {"linkedProgram", 12, 520, [](Profile& p) { Fill(p.linkedProgram); }},
        {"name", 532, 40, [](Profile& p) { Fill(p.name); }},
        {"reserved 572", 572, 40, [](Profile& p) { Fill(p.reserved1); }},
        {"keyboard mode selector", 612, 4, [](Profile& p) { Fill(p.kbLedModeSel); }},
        // Keyboard block.
        {"key layer", 616, 4, [](Profile& p) { Fill(p.kb.keyLayer); }},
        {"reserved 620", 620, 4, [](Profile& p) { Fill(p.kb.reserved1); }},
        {"keyboard keys", 624, 12000, [](Profile& p) { Fill(p.kb.keys); }},
        {"keyboard lighting effect", 12624, 4, [](Profile& p) { Fill(p.kb.curLedMode); }},
        {"keyboard LedMode[18]", 12628, 1008, [](Profile& p) { Fill(p.kb.ledModes); }},
        {"mode-2-off flag", 13636, 4, [](Profile& p) { Fill(p.kb.mode2Off); }},
        {"current game group", 13640, 2, [](Profile& p) { Fill(p.kb.curGameGroup); }},
        {"game group changed flags", 13642, 15, [](Profile& p) { Fill(p.kb.groupChanged); }},
        {"reserved 13657", 13657, 3, [](Profile& p) { Fill(p.kb.reserved2); }},
        {"game-group colours", 13660, 9000, [](Profile& p) { Fill(p.kb.groupColours); }},
        {"gesture keys", 22660, 560, [](Profile& p) { Fill(p.kb.gestures); }},
        {"group 1 colour", 23220, 4, [](Profile& p) { Fill(p.kb.group1Colour); }},
        {"group 3 colour", 23224, 4, [](Profile& p) { Fill(p.kb.group3Colour); }},
        // Mouse block.
        {"current key mode", 23228, 4, [](Profile& p) { Fill(p.ms.curKeyMode); }},
        {"reserved 23232", 23232, 4, [](Profile& p) { Fill(p.ms.reserved); }},
        {"mouse keys mode 1", 23236, 1680, [](Profile& p) { Fill(p.ms.keys[0]); }},
        {"mouse keys mode 2", 24916, 1680, [](Profile& p) { Fill(p.ms.keys[1]); }},
        {"mouse keys mode 3", 26596, 1680, [](Profile& p) { Fill(p.ms.keys[2]); }},
        {"SysMouseParams", 28276, 20, [](Profile& p) { Fill(p.ms.sysParams); }},
        {"sensor id", 28296, 4, [](Profile& p) { Fill(p.ms.sensorId); }},
        {"DpiLevel[10]", 28300, 160, [](Profile& p) { Fill(p.ms.dpi); }},
        {"xySeparate", 28460, 4, [](Profile& p) { Fill(p.ms.xySeparate); }},
        {"report rates", 28464, 12, [](Profile& p) { Fill(p.ms.rate); }},
        {"mouse lighting mode", 28476, 4, [](Profile& p) { Fill(p.ms.curLedMode); }},
        {"mouse LedMode[14]", 28480, 784, [](Profile& p) { Fill(p.ms.ledModes); }},
        {"extra lighting flag", 29264, 4, [](Profile& p) { Fill(p.ms.extraLight); }},
        // Pad block.
        {"pad lighting mode", 29268, 4, [](Profile& p) { Fill(p.pad.curLedMode); }},
        {"pad LedMode[11]", 29272, 616, [](Profile& p) { Fill(p.pad.ledModes); }},
    };
    return rows;
}

// Takes the raw bytes of the record, the same bytes a byte-for-byte write would put into the file.
std::vector<uint8_t> ImageOf(const Profile& p) {
    std::vector<uint8_t> bytes(sizeof p);
    std::memcpy(bytes.data(), static_cast<const void*>(&p), sizeof p);
    return bytes;
}

// The test relies on a freshly made Profile having all bytes zero. Any nonzero byte in the image
// therefore came from the row's setter, since 0xA5 is never zero.
TEST(ProfileLayout, EveryFieldOccupiesExactlyItsBytes) {
    // This is an ASSERT, so a wrong total size stops the test before the per-field checks. Offsets
    // mean nothing if the record has grown or shrunk.
    ASSERT_EQ(sizeof(Profile), 29888u);
    for (const FieldRow& row : Rows()) {
        SCOPED_TRACE(row.field);
        auto p = std::make_unique<Profile>();
        row.fill(*p);
        const std::vector<uint8_t> image = ImageOf(*p);
        // `first` starts at image.size(), so a setter that changes nothing fails the offset check.
        // For linkedProgram the loop must give first = 12, last = 531 and count = 520.
        size_t first = image.size(), last = 0, count = 0;
        for (size_t i = 0; i < image.size(); ++i) {
            if (image[i] == 0) continue;
            first = std::min(first, i);
            last = i;
            ++count;
        }
        EXPECT_EQ(first, row.offset);
        // `last + 1` is one past the final changed byte, which must equal the field's end.
        EXPECT_EQ(last + 1, row.offset + row.size);
        // Matching count together with first and last shows the changed bytes form one unbroken
        // run of exactly the field's length.
        EXPECT_EQ(count, row.size);
    }
}

// A row that starts after the previous end reveals a gap in the row list. One that starts before
// it reveals an overlap or a row out of order. The final end must reach the full record size, so
// no bytes at the tail go uncovered.
TEST(ProfileLayout, RowsCoverTheWholeRecordWithoutGaps) {
    size_t next = 0;
    for (const FieldRow& row : Rows()) {
        EXPECT_EQ(row.offset, next) << row.field;
        next = row.offset + row.size;
    }
    EXPECT_EQ(next, 29888u);
}

// Builds the value byte by byte, least significant first, so the check reads the file's
// little-endian order whatever the host's order. For example, bytes 01 02 03 04 give 0x04030201.
uint32_t WordAt(const std::vector<uint8_t>& image, size_t offset) {
    return uint32_t(image[offset]) | uint32_t(image[offset + 1]) << 8 | uint32_t(image[offset + 2]) << 16 |
           uint32_t(image[offset + 3]) << 24;
}

// Each inner-record member is set to a distinct value and then found at its expected byte. This
// catches members that were reordered inside SysMouseParams, DpiLevel or LedMode even when the
// outer sizes still match.
TEST(ProfileLayout, InnerRecordsKeepTheirFieldOrder) {
    auto p = std::make_unique<Profile>();
    // The first value, -1, is stored as two's complement and reads back from the image as
    // 0xFFFFFFFF.
    p->ms.sysParams = {-1, 550, 10, 1, 7};
    p->ms.dpi[9] = {1600, 800, 0x00FF00, 1};
    LedMode& mode = p->pad.ledModes[10];
    mode.speed = 1;
    mode.brightness = 2;
    mode.direction = 3;
    mode.option = 4;
    mode.colour[6] = 0x00123456;
    mode.colourMask = 0x7F;
    mode.colourIndex = 5;
    mode.extra = 0xFFFF;
    const std::vector<uint8_t> image = ImageOf(*p);

    EXPECT_EQ(WordAt(image, 28276), 0xFFFFFFFFu);  // wheel lines -1
    EXPECT_EQ(WordAt(image, 28280), 550u);         // double-click time
    EXPECT_EQ(WordAt(image, 28284), 10u);          // pointer speed
    EXPECT_EQ(WordAt(image, 28288), 1u);           // precision
    EXPECT_EQ(WordAt(image, 28292), 7u);           // trails
    // A DpiLevel is 16 bytes (160 / 10), so level 9 starts at 28300 + 144 = 28444. Its four
    // members are read at steps of 4 bytes.
    const size_t level9 = 28300 + 9 * 16;
    EXPECT_EQ(WordAt(image, level9), 1600u);
    EXPECT_EQ(WordAt(image, level9 + 4), 800u);
    EXPECT_EQ(WordAt(image, level9 + 8), 0x00FF00u);
    EXPECT_EQ(WordAt(image, level9 + 12), 1u);
    // A LedMode is 56 bytes (616 / 11), so mode 10 starts at 29832, and its end must land exactly
    // on the record end.
    const size_t mode10 = 29272 + 10 * 56;
    EXPECT_EQ(mode10 + 56, 29888u);
    // speed, brightness, direction and option occupy the first four words and were given 1 to 4,
    // so word w must read w + 1.
    for (uint32_t w = 0; w < 4; ++w) EXPECT_EQ(WordAt(image, mode10 + 4 * w), w + 1);
    // The colour array begins at byte 16 of the mode, so colour[6] sits at 16 + 6 × 4 = 40.
    EXPECT_EQ(WordAt(image, mode10 + 16 + 6 * 4), 0x00123456u);
    // colourMask, colourIndex and extra follow at 44, 48 and 52. The last word ends at byte 56,
    // the size of a mode.
    EXPECT_EQ(WordAt(image, mode10 + 44), 0x7Fu);
    EXPECT_EQ(WordAt(image, mode10 + 48), 5u);
    EXPECT_EQ(WordAt(image, mode10 + 52), 0xFFFFu);
}

// The name field is 40 bytes, or 20 UTF-16 units. The setter keeps at most 19 units so that unit
// 19 can hold the terminator. Pre-filling the field with 'x' makes any unit the setter failed to
// overwrite visible.
TEST(ProfileText, ANameIsCutTo19CharactersAndStaysTerminated) {
    auto p = std::make_unique<Profile>();
    std::fill(std::begin(p->name), std::end(p->name), u'x');
    SetProfileName(*p, u"ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 characters
    EXPECT_EQ(ProfileName(*p), u"ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(p->name[19], u'\0');

    SetProfileName(*p, u"Short");
    EXPECT_EQ(ProfileName(*p), u"Short");
    // A shorter name must clear every unit after it, not just write one terminator, so no 'x' from
    // the earlier fill survives.
    for (size_t i = 5; i < kProfileNameUnits; ++i) EXPECT_EQ(p->name[i], u'\0') << i;
}

// The surrogate pair would take units 18 and 19, but only 19 units (0 to 18) may hold text. The
// setter drops the whole pair and keeps 18 letters rather than storing a lone high half.
TEST(ProfileText, ACutNeverKeepsHalfASurrogatePair) {
    auto p = std::make_unique<Profile>();
    // 18 letters, then U+1F600 as a pair: unit 19 would be the high half alone.
    std::u16string name(18, u'a');
    name += u"\U0001F600";
    SetProfileName(*p, name);
    EXPECT_EQ(ProfileName(*p), std::u16string(18, u'a'));
}

// When a field has no zero unit at all, the readers stop one unit short of the field's end: 19
// units for the 20-unit name, 259 for the 260-unit (520-byte) program path. They never read into
// the following bytes.
TEST(ProfileText, FieldsWithoutTerminatorAreReadWithinTheField) {
    auto p = std::make_unique<Profile>();
    std::fill(std::begin(p->name), std::end(p->name), u'n');
    std::fill(std::begin(p->linkedProgram), std::end(p->linkedProgram), u'g');
    // reserved1 starts right after the name at byte 572, so a reader that ran past the field would
    // pick up this 'Z'.
    p->reserved1[0] = 'Z';  // the bytes after the name must not leak into it
    EXPECT_EQ(ProfileName(*p), std::u16string(19, u'n'));
    EXPECT_EQ(LinkedProgram(*p), std::u16string(259, u'g'));

    // The field was filled with 'g' above. The checks below show the short path is read back
    // exactly and that unit 259 is zero afterwards.
    SetLinkedProgram(*p, u"game.exe");
    EXPECT_EQ(LinkedProgram(*p), u"game.exe");
    EXPECT_EQ(p->linkedProgram[259], u'\0');
}

}  // namespace
}  // namespace pexon
