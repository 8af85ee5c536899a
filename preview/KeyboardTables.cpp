/*
 * Holds the fixed key-code tables that the keyboard preview effects run over and hands them out as
 * spans, so records point into these arrays and copying a record never copies a list. Column and
 * ring groups feed the two wave effects, rain columns the falling drops, the frames the spreading
 * frame effect, and the two trail paths the trail, one per direction. Each inner list is a row of
 * key codes; a code that the picture's keyboard lacks maps to no cell and is skipped when lit. The
 * static_asserts pin the table sizes that the record caps and stepper loops rely on.
 */
#include "preview/KeyboardTables.h"

#include <cstdint>

namespace pexon {

namespace {

// Each list is one group whose keys change colour together; ColumnWave takes the groups in this
// order and staggers their start times by a fixed step, so the order decides which way the colours
// travel.
constexpr std::uint8_t kColumnGroups0[] = {27, 192, 9, 20, 160, 162, 91, 226};
constexpr std::uint8_t kColumnGroups1[] = {49, 81, 65, 90, 164};
constexpr std::uint8_t kColumnGroups2[] = {112, 50, 87, 83, 88};
constexpr std::uint8_t kColumnGroups3[] = {113, 51, 69, 68, 67};
constexpr std::uint8_t kColumnGroups4[] = {114, 52, 82, 70, 86, 32};
constexpr std::uint8_t kColumnGroups5[] = {115, 53, 84, 71, 66};
constexpr std::uint8_t kColumnGroups6[] = {54, 89, 72, 78};
constexpr std::uint8_t kColumnGroups7[] = {116, 55, 85, 74, 77};
constexpr std::uint8_t kColumnGroups8[] = {117, 56, 73, 75, 188};
constexpr std::uint8_t kColumnGroups9[] = {118, 57, 79, 76, 190, 165};
constexpr std::uint8_t kColumnGroups10[] = {119, 48, 80, 186, 191, 250};
constexpr std::uint8_t kColumnGroups11[] = {120, 121, 187, 189, 219, 221, 222, 193};
constexpr std::uint8_t kColumnGroups12[] = {122, 123, 8, 220, 13, 161, 93, 163};
constexpr std::uint8_t kColumnGroups13[] = {44, 45, 46, 37};
constexpr std::uint8_t kColumnGroups14[] = {145, 36, 35, 38, 40};
constexpr std::uint8_t kColumnGroups15[] = {19, 33, 34, 39};
constexpr std::uint8_t kColumnGroups16[] = {144, 103, 100, 97, 96};
constexpr std::uint8_t kColumnGroups17[] = {111, 104, 101, 98};
constexpr std::uint8_t kColumnGroups18[] = {106, 105, 102, 99, 110};
constexpr std::uint8_t kColumnGroups19[] = {109, 107, 253, 194};
// Twenty groups, exactly KbWaveFx::kMaxGroups, so TakeGroups keeps every one of them.
constexpr KbKeyList kColumnGroups[] = {kColumnGroups0,  kColumnGroups1,  kColumnGroups2,  kColumnGroups3,
                                       kColumnGroups4,  kColumnGroups5,  kColumnGroups6,  kColumnGroups7,
                                       kColumnGroups8,  kColumnGroups9,  kColumnGroups10, kColumnGroups11,
                                       kColumnGroups12, kColumnGroups13, kColumnGroups14, kColumnGroups15,
                                       kColumnGroups16, kColumnGroups17, kColumnGroups18, kColumnGroups19};

// Ring groups hold between 3 and 10 codes each; a group's keys always show the same colour.
constexpr std::uint8_t kRingGroups0[] = {38, 40, 37, 39};
constexpr std::uint8_t kRingGroups1[] = {13, 163, 161, 250, 93, 193};
constexpr std::uint8_t kRingGroups2[] = {186, 222, 190, 191, 165};
constexpr std::uint8_t kRingGroups3[] = {76, 188, 75, 77};
constexpr std::uint8_t kRingGroups4[] = {74, 78, 72, 66, 32};
constexpr std::uint8_t kRingGroups5[] = {70, 71, 86};
constexpr std::uint8_t kRingGroups6[] = {83, 68, 88, 67, 164};
constexpr std::uint8_t kRingGroups7[] = {65, 160, 90, 162, 91, 20, 226};
constexpr std::uint8_t kRingGroups8[] = {9, 192, 27, 49};
constexpr std::uint8_t kRingGroups9[] = {112, 113, 50, 51, 81, 87};
constexpr std::uint8_t kRingGroups10[] = {114, 115, 52, 53, 69, 82};
constexpr std::uint8_t kRingGroups11[] = {116, 117, 54, 55, 84, 89, 85};
constexpr std::uint8_t kRingGroups12[] = {118, 119, 56, 57, 48, 73, 79, 80};
constexpr std::uint8_t kRingGroups13[] = {120, 121, 187, 189, 219};
constexpr std::uint8_t kRingGroups14[] = {122, 123, 8, 221, 220};
constexpr std::uint8_t kRingGroups15[] = {44, 145, 19, 45, 36, 33, 46, 35, 34};
constexpr std::uint8_t kRingGroups16[] = {103, 104, 105, 107, 109, 106, 111, 144};
constexpr std::uint8_t kRingGroups17[] = {96, 97, 98, 99, 100, 101, 102, 253, 110, 194};
// Eighteen groups, two short of kMaxGroups, so the record's last two group slots stay unused with
// nGroups at 18.
constexpr KbKeyList kRingGroups[] = {kRingGroups0,  kRingGroups1,  kRingGroups2,  kRingGroups3,  kRingGroups4,
                                     kRingGroups5,  kRingGroups6,  kRingGroups7,  kRingGroups8,  kRingGroups9,
                                     kRingGroups10, kRingGroups11, kRingGroups12, kRingGroups13, kRingGroups14,
                                     kRingGroups15, kRingGroups16, kRingGroups17};

// Each list runs from the top of its column to the bottom; a drop lights one key per step down it
// and clears the key above.
constexpr std::uint8_t kRainColumns0[] = {27, 192, 9, 20, 160, 162};
constexpr std::uint8_t kRainColumns1[] = {49, 81, 65, 90, 164};
constexpr std::uint8_t kRainColumns2[] = {112, 50, 87, 83, 88};
constexpr std::uint8_t kRainColumns3[] = {113, 51, 69, 68, 67};
constexpr std::uint8_t kRainColumns4[] = {114, 52, 82, 70, 86};
constexpr std::uint8_t kRainColumns5[] = {115, 53, 84, 71, 66, 32};
constexpr std::uint8_t kRainColumns6[] = {54, 89, 72, 78};
constexpr std::uint8_t kRainColumns7[] = {116, 55, 85, 74, 77};
constexpr std::uint8_t kRainColumns8[] = {117, 56, 73, 75, 188, 165};
constexpr std::uint8_t kRainColumns9[] = {118, 57, 79, 76, 190, 250};
constexpr std::uint8_t kRainColumns10[] = {119, 48, 80, 186, 191, 93};
constexpr std::uint8_t kRainColumns11[] = {120, 189, 219, 222};
constexpr std::uint8_t kRainColumns12[] = {121, 187, 221};
// A single-key column: at nState 0 the drop lights the key, and on the next step nState 1 reaches
// the key count, so the key is cleared and the column goes idle.
constexpr std::uint8_t kRainColumns13[] = {122};
constexpr std::uint8_t kRainColumns14[] = {123, 8, 220, 13, 161, 163};
constexpr std::uint8_t kRainColumns15[] = {44, 45, 46, 37};
constexpr std::uint8_t kRainColumns16[] = {145, 36, 35, 38, 40};
constexpr std::uint8_t kRainColumns17[] = {19, 33, 34, 39};
constexpr std::uint8_t kRainColumns18[] = {144, 103, 100, 97, 96};
constexpr std::uint8_t kRainColumns19[] = {111, 104, 101, 98};
constexpr std::uint8_t kRainColumns20[] = {106, 105, 102, 99, 110};
constexpr std::uint8_t kRainColumns21[] = {109, 107, 253};
// Twenty-two columns, exactly KbRainFx::kMaxColumns, so Rain copies all of them into its record.
constexpr KbKeyList kRainColumns[] = {kRainColumns0,  kRainColumns1,  kRainColumns2,  kRainColumns3,  kRainColumns4,
                                      kRainColumns5,  kRainColumns6,  kRainColumns7,  kRainColumns8,  kRainColumns9,
                                      kRainColumns10, kRainColumns11, kRainColumns12, kRainColumns13, kRainColumns14,
                                      kRainColumns15, kRainColumns16, kRainColumns17, kRainColumns18, kRainColumns19,
                                      kRainColumns20, kRainColumns21};

// Frame k is lit at the record's factor with frame k - 1 four tenths dimmer; the first frames hold
// 1, 1 and 3 keys, and later frames hold 7 to 19.
constexpr std::uint8_t kFrames0[] = {32};
constexpr std::uint8_t kFrames1[] = {66};
constexpr std::uint8_t kFrames2[] = {71, 86, 78};
// 164 and 165 are in this frame and the next, so while the next frame is current these keys show
// at the dimmer factor.
constexpr std::uint8_t kFrames3[] = {164, 67, 70, 84, 72, 77, 165};
constexpr std::uint8_t kFrames4[] = {164, 88, 68, 82, 53, 89, 74, 188, 165};
constexpr std::uint8_t kFrames5[] = {162, 90, 83, 69, 52, 115, 54, 85, 75, 190, 93};
constexpr std::uint8_t kFrames6[] = {160, 65, 87, 51, 114, 115, 55, 73, 76, 191, 93};
constexpr std::uint8_t kFrames7[] = {20, 81, 50, 113, 114, 116, 56, 79, 186, 163, 85};
constexpr std::uint8_t kFrames8[] = {9, 49, 112, 118, 57, 80, 222, 219, 161, 117, 54, 74, 73, 89, 56, 37};
constexpr std::uint8_t kFrames9[] = {27, 192, 119, 120, 48, 79, 75, 77, 72, 89, 84, 52, 221, 187, 13, 40};
constexpr std::uint8_t kFrames10[] = {77, 78, 188, 71, 82, 51, 112, 113, 120, 121, 76, 80, 189, 220, 38, 39};
constexpr std::uint8_t kFrames11[] = {50, 69, 70, 66, 165, 190, 186, 219, 122, 8, 96, 46, 187, 78};
constexpr std::uint8_t kFrames12[] = {49, 87, 68, 86, 32, 250, 191, 222, 221, 123, 45, 35, 97, 66, 78};
constexpr std::uint8_t kFrames13[] = {44, 192, 81, 83, 67, 165, 36, 34, 98, 100, 110, 13, 220, 86, 66, 78};
constexpr std::uint8_t kFrames14[] = {27, 9, 65, 88, 13, 220, 33, 101, 99, 103, 253, 46, 161, 93, 145, 71};
constexpr std::uint8_t kFrames15[] = {20, 164, 90, 67, 71, 84, 70, 72, 77, 165, 250, 19, 35, 37, 163};
// With 19 codes this is the longest frame.
constexpr std::uint8_t kFrames16[] = {160, 91, 144, 102, 104, 34,  38, 40,  53, 82,
                                      89,  68, 74,  88,  90,  164, 77, 188, 165};
constexpr std::uint8_t kFrames17[] = {111, 107, 105, 103, 39, 115, 52, 54, 69, 85, 83, 75, 90, 162, 190, 250};
constexpr std::uint8_t kFrames18[] = {114, 115, 116, 51, 87, 65, 160, 55, 73, 76, 191, 93, 106, 104, 100, 97};
constexpr std::uint8_t kFrames19[] = {113, 114, 116, 117, 50, 81, 20, 56, 57, 79, 186, 163, 109, 105, 101, 97};
constexpr std::uint8_t kFrames20[] = {112, 49, 9, 116, 118, 55, 56, 85, 48, 80, 222, 161, 37, 102, 98, 96, 107};
constexpr std::uint8_t kFrames21[] = {192, 112, 115, 54, 89, 74, 73, 57, 119, 189, 219, 13, 40, 99};
constexpr std::uint8_t kFrames22[] = {27, 114, 53, 84, 72, 77, 75, 79, 48, 120, 187, 221, 13, 40, 110, 253};
constexpr std::uint8_t kFrames23[] = {113, 52, 82, 71, 78, 77, 188, 76, 80, 189, 121, 8, 220, 38, 39};
constexpr std::uint8_t kFrames24[] = {112, 51, 69, 70, 66, 165, 190, 186, 219, 187, 122, 46, 38, 39};
constexpr std::uint8_t kFrames25[] = {50, 87, 68, 86, 66, 78, 32, 250, 191, 222, 221, 8, 123, 45, 35, 97, 96};
// Twenty-six frames; after the last, the stepper goes back to nRestart, which Frames leaves at 0,
// and frame 0 is lit alone because no frame comes before it.
constexpr KbKeyList kFrames[] = {kFrames0,  kFrames1,  kFrames2,  kFrames3,  kFrames4,  kFrames5,  kFrames6,
                                 kFrames7,  kFrames8,  kFrames9,  kFrames10, kFrames11, kFrames12, kFrames13,
                                 kFrames14, kFrames15, kFrames16, kFrames17, kFrames18, kFrames19, kFrames20,
                                 kFrames21, kFrames22, kFrames23, kFrames24, kFrames25};

// The trail runs along these 105 codes, lighting up to 12 at a time; its position wraps at the
// path's length, so after the last key the trail starts again from the path's start.
constexpr std::uint8_t kTrailLeft[] = {
    27,  112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 44,  145, 19, 110, 96,  39,  40,  37,
    163, 93,  250, 165, 32,  164, 91,  162, 160, 226, 90,  88,  67,  86,  66,  78, 77,  188, 190, 191, 161,
    38,  97,  98,  99,  253, 102, 101, 100, 13,  222, 186, 76,  75,  74,  72,  71, 70,  68,  83,  65,  20,
    9,   81,  87,  69,  82,  84,  89,  85,  73,  79,  80,  219, 221, 220, 46,  35, 34,  103, 104, 105, 107,
    109, 106, 111, 144, 33,  36,  45,  8,   187, 189, 48,  57,  56,  55,  54,  53, 52,  51,  50,  49,  192};

// Starts with the same 16 codes as kTrailLeft, then takes its own order through the rest of the
// keys.
constexpr std::uint8_t kTrailRight[] = {
    27,  112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 44,  145, 19,  109, 106, 111, 144, 33,
    36,  45,  8,   187, 189, 48,  57,  56,  55,  54,  53,  52,  51,  50,  49,  192, 9,   81,  87,  69,  82,
    84,  89,  85,  73,  79,  80,  219, 221, 220, 46,  35,  34,  103, 104, 105, 107, 102, 101, 100, 13,  222,
    186, 76,  75,  74,  72,  71,  70,  68,  83,  65,  20,  160, 226, 90,  88,  67,  86,  66,  78,  77,  188,
    190, 191, 161, 38,  97,  98,  99,  253, 110, 96,  39,  40,  37,  163, 93,  250, 165, 32,  164, 91,  162};

// A list added to or removed from any table stops the build here; the column and rain counts equal
// the record caps, so no group or column is dropped.
static_assert(std::size(kColumnGroups) == 20);
static_assert(std::size(kRingGroups) == 18);
static_assert(std::size(kRainColumns) == 22);
static_assert(std::size(kFrames) == 26);
static_assert(std::size(kTrailLeft) == 105 && std::size(kTrailRight) == 105);

}  // namespace

// The spans point at arrays with static storage, so a record may keep them for as long as the
// program runs.
std::span<const KbKeyList> KbColumnGroups() { return kColumnGroups; }
std::span<const KbKeyList> KbRingGroups() { return kRingGroups; }
std::span<const KbKeyList> KbRainColumns() { return kRainColumns; }
// Direction 1 takes the left path; every other value, 0 included, takes the right one.
KbKeyList KbTrailPath(int nDirection) { return nDirection == 1 ? KbKeyList(kTrailLeft) : KbKeyList(kTrailRight); }
std::span<const KbKeyList> KbFrames() { return kFrames; }

}  // namespace pexon
