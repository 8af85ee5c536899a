/*
 * Builds a SkinCatalogue from the catalogue INI and the LED-layout INI. ReadSkinCatalogue wraps
 * each file in a Reader, and both Readers write into one shared error string. It then reads the
 * palette, macro layout, mouse, keyboard and pad in that order, skipping each later stage once an
 * error is recorded. Absent keys keep their defaults, while malformed or out-of-range ones record
 * the first error, named by file, section and key. Coordinates are checked as longs against the
 * fixed picture sizes before they become ints.
 */
#include "SkinCatalogue.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "IniFile.h"

namespace pexon::skinpack {
namespace {

// These are upper bounds on how many Mark<n> and K<n> keys are read.
constexpr int kMaxMarks = 21;
constexpr int kMaxKeys = 150;

// Always returns at least one part. "" gives {""}, and "1,,2" or a trailing comma gives empty
// parts, which Number later rejects.
std::vector<std::string> Split(const std::string& value) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = value.find(',', start);
        std::string part = value.substr(start, comma == std::string::npos ? std::string::npos
                                                                          : comma - start);
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.erase(0, 1);
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.pop_back();
        parts.push_back(part);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

// One number in the given base; a "0x" prefix is allowed for hexadecimal numbers and a
// minus sign for decimal ones.
std::optional<long> Number(std::string part, int base) {
    // The prefix is removed only when digits follow it. A bare "0x" parses as "0" with text left
    // over, so it fails.
    if (base == 16 && part.size() > 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X'))
        part.erase(0, 2);
    // The sign is stripped before from_chars, so the range check below applies to the magnitude.
    const bool negative = base == 10 && !part.empty() && part[0] == '-';
    const char* first = part.data() + (negative ? 1 : 0);
    const char* last = part.data() + part.size();
    long n = 0;
    auto [end, ec] = std::from_chars(first, last, n, base);
    // Rejects empty text, text with no leading number, values beyond long, and trailing
    // characters. For example, "12px" stops at 'p' and fails.
    if (first == last || ec != std::errc() || end != last) return std::nullopt;
    // No catalogue number needs more than 32 bits; larger ones are mistakes, not values.
    if (n > (base == 16 ? 0xFFFFFFFFL : 0x7FFFFFFFL)) return std::nullopt;
    return negative ? -n : n;
}

// "a,b,c" read in one base; nullopt when any part is not a number.
std::optional<std::vector<long>> Numbers(const std::string& value, int base) {
    // All or nothing: one bad part discards the whole list.
    std::vector<long> numbers;
    for (const std::string& part : Split(value)) {
        const auto n = Number(part, base);
        if (!n) return std::nullopt;
        numbers.push_back(*n);
    }
    return numbers;
}

// Collects the first error; every reader below stops at it.
class Reader {
public:
    // Holds references to the INI and the error string, so both must outlive the Reader. Both
    // Readers share one error, so a failure in either file stops the other.
    Reader(const IniFile& ini, std::string file, std::string& error)
        : m_ini(ini), m_file(std::move(file)), m_error(error) {}

    bool Failed() const { return !m_error.empty(); }

    void Fail(const std::string& section, const std::string& key, const std::string& why,
              const std::string& value) {
        // The first error wins and later calls are ignored. The message reads: file [section] key:
        // why, got "value".
        if (Failed()) return;
        m_error = m_file + " [" + section + "] " + key + ": " + why;
        if (!value.empty()) m_error += ", got \"" + value + "\"";
    }

    std::optional<std::string> Get(const std::string& section, const std::string& key) const {
        return m_ini.Get(section, key);
    }

    // A list of exactly `count` numbers (at least `count` when `atLeast`); nullopt when the
    // key is absent or malformed (malformed records the error).
    std::optional<std::vector<long>> List(const std::string& section, const std::string& key,
                                          size_t count, int base, const char* what,
                                          bool atLeast = false) {
        // An absent key is not an error; the caller keeps its default.
        const auto value = Get(section, key);
        if (!value) return std::nullopt;
        auto numbers = Numbers(*value, base);
        // With atLeast set, longer lists are accepted, as UnRectKey needs.
        if (!numbers || numbers->size() < count || (!atLeast && numbers->size() != count)) {
            Fail(section, key, std::string("expected ") + what, *value);
            return std::nullopt;
        }
        return numbers;
    }

    void Colour(const std::string& key, QColor& colour) {
        // On an absent or bad entry, the colour keeps its previous value.
        const auto rgb = List("OPT", key, 3, 10, "red,green,blue as three decimal numbers");
        if (!rgb) return;
        for (long c : *rgb)
            if (c < 0 || c > 255) return Fail("OPT", key, "colour parts must be 0..255", *Get("OPT", key));
        colour = QColor(int((*rgb)[0]), int((*rgb)[1]), int((*rgb)[2]));
    }

    // Returns fallback when the key is absent, malformed or out of range. Callers tell those cases
    // apart through Failed().
    int Integer(const std::string& section, const std::string& key, int fallback, long low,
                long high) {
        const auto n = List(section, key, 1, 10, "one decimal number");
        if (!n) return fallback;
        if ((*n)[0] < low || (*n)[0] > high) {
            Fail(section, key, "must lie in " + std::to_string(low) + ".." + std::to_string(high),
                 *Get(section, key));
            return fallback;
        }
        return int((*n)[0]);
    }

private:
    const IniFile& m_ini;
    std::string m_file;
    std::string& m_error;
};

// Checked on the numbers as read, before they become pixel coordinates, so that no huge
// value can wrap around into the picture.
bool Inside(long x, long y, long width, long height, const QSize& picture) {
    // Subtracting instead of adding avoids overflow. On a 400-wide picture, x=390 with width 20
    // fails because 20 > 10. A zero size and an edge exactly at the border both pass.
    return x >= 0 && y >= 0 && width >= 0 && height >= 0 && x <= picture.width() &&
           y <= picture.height() && width <= picture.width() - x && height <= picture.height() - y;
}

std::string Hex(unsigned v) {
    char text[16];
    // Used only for messages: 0x3050 becomes "0x3050".
    std::snprintf(text, sizeof text, "0x%x", v);
    return text;
}

// The key-to-colour mapping lives here; for example, Btn_txt_clr_dn supplies the accent.
void ReadPalette(Reader& cfg, SkinPalette& palette) {
    cfg.Colour("ClrPopWndBkg", palette.window);
    cfg.Colour("ClrPopWndFrame", palette.frame);
    cfg.Colour("Txt_clr", palette.text);
    cfg.Colour("Btn_txt_clr_nr", palette.buttonText);
    cfg.Colour("Btn_txt_clr_dn", palette.accent);
    cfg.Colour("LstBox_item_clr", palette.listItem);
}

// The sensor section the program starts with: the one whose Sensor equals MS's Sensor.
void ReadMouse(const IniFile& ini, Reader& cfg, SkinCatalogue& out) {
    // Without an MS section, the DPI settings and marks keep their defaults.
    if (!ini.HasSection("MS")) return;
    unsigned current = 0x3050;  // the program's default sensor
    // The sensor id is written in hexadecimal.
    if (const auto id = cfg.List("MS", "Sensor", 1, 16, "one hexadecimal sensor id"))
        current = unsigned((*id)[0]);
    if (cfg.Failed()) return;
    std::string section;
    // Stops at the first SENSOR_n whose Sensor matches. Sections without a Sensor key are skipped,
    // but a malformed one ends the whole read.
    for (int n = 1; n <= 9 && section.empty(); ++n) {
        const std::string name = "SENSOR_" + std::to_string(n);
        const auto id = cfg.List(name, "Sensor", 1, 16, "one hexadecimal sensor id");
        if (cfg.Failed()) return;
        if (id && unsigned((*id)[0]) == current) section = name;
    }
    if (section.empty())
        return cfg.Fail("MS", "Sensor", "no SENSOR_1..SENSOR_9 section describes sensor " + Hex(current), "");

    // DM defaults to 6 within 1..10, and DPIH defaults to 10 within 0..200.
    out.dpiLevels = cfg.Integer(section, "DM", 6, 1, 10);
    out.dpiRowGap = cfg.Integer(section, "DPIH", 10, 0, 200);
    for (int n = 1; n <= kMaxMarks && !cfg.Failed(); ++n) {
        const std::string key = "Mark" + std::to_string(n);
        if (!cfg.Get(section, key)) break;  // the program stops at the first missing mark
        const auto v = cfg.List(section, key, 4, 10, "x,y,width,height as four decimal numbers");
        // A malformed mark has already recorded its error through List.
        if (!v) break;
        // Each mark is checked against kMousePictureSize before its values are narrowed to int.
        if (!Inside((*v)[0], (*v)[1], (*v)[2], (*v)[3], kMousePictureSize))
            return cfg.Fail(section, key, "the area must lie on the 400 x 400 mouse picture", *cfg.Get(section, key));
        out.marks.push_back(QRect{int((*v)[0]), int((*v)[1]), int((*v)[2]), int((*v)[3])});
    }
}

// One K<n> line of KBKEY or Led.ini: left, top, right, bottom (decimal), kind, code, param
// (hexadecimal), matrix or LED index (decimal). The picture needs the first six.
std::optional<KeyCap> ReadKey(Reader& reader, const std::string& section, int n,
                              const QSize& picture) {
    // An absent key returns nullopt without an error, which ends the caller's loop.
    const std::string key = "K" + std::to_string(n);
    const auto value = reader.Get(section, key);
    if (!value) return std::nullopt;
    const std::vector<std::string> parts = Split(*value);
    std::vector<long> v;
    // Positions 4..6 are read in hexadecimal and the rest in decimal. Parts after the eighth are
    // ignored.
    for (size_t i = 0; i < parts.size() && i < 8; ++i) {
        const auto number = Number(parts[i], i >= 4 && i < 7 ? 16 : 10);
        if (!number) break;
        v.push_back(*number);
    }
    // All of the first min(parts, 8) parts must parse, and there must be at least six.
    // "10,20,40,50,1,41" passes, while "10,20,40,50,1" or "10,x,..." fails.
    if (v.size() < 6 || v.size() != std::min<size_t>(parts.size(), 8)) {
        reader.Fail(section, key,
                    "expected left,top,right,bottom (decimal),kind,code,param (hexadecimal),index",
                    *value);
        return std::nullopt;
    }
    // Right and bottom become width and height: 10,20,40,50 gives QRect(10,20,30,30). A right edge
    // not greater than the left edge is rejected.
    if (v[2] <= v[0] || v[3] <= v[1] || !Inside(v[0], v[1], v[2] - v[0], v[3] - v[1], picture)) {
        reader.Fail(section, key,
                    "the key must be a non-empty rectangle on the " + std::to_string(picture.width()) +
                        " x " + std::to_string(picture.height()) + " keyboard picture (rcKB)",
                    *value);
        return std::nullopt;
    }
    KeyCap cap;
    cap.number = n;
    cap.rect = QRect(int(v[0]), int(v[1]), int(v[2] - v[0]), int(v[3] - v[1]));
    // Each value is masked to its field: kind to 8 bits, code to 24 bits, matrix to 8 bits. With
    // only six or seven numbers, matrix keeps its default.
    cap.kind = int(v[4] & 0xFF);
    cap.code = unsigned(v[5] & 0xFFFFFF);
    if (v.size() >= 8) cap.matrix = int(v[7] & 0xFF);
    return cap;
}

void ReadKeyboard(const IniFile& ini, Reader& cfg, Reader& led, const IniFile& ledIni,
                  SkinCatalogue& out) {
    // Only the width and height are used, as the keyboard picture size. Without rcKB, keyboardSize
    // keeps its default, and every key is checked against that size.
    if (const auto rc = cfg.List("KB", "rcKB", 4, 10, "x,y,width,height as four decimal numbers")) {
        if ((*rc)[2] < 1 || (*rc)[3] < 1 || (*rc)[2] > 4000 || (*rc)[3] > 4000)
            return cfg.Fail("KB", "rcKB", "width and height must be 1..4000", *cfg.Get("KB", "rcKB"));
        out.keyboardSize = QSize(int((*rc)[2]), int((*rc)[3]));
    }
    if (cfg.Failed()) return;
    // Keys are read from K1 up, stopping at the first missing or malformed one.
    for (int n = 1; n <= kMaxKeys; ++n) {
        auto cap = ReadKey(cfg, "KBKEY", n, out.keyboardSize);
        if (!cap) break;
        out.keys.push_back(*cap);
    }
    if (cfg.Failed()) return;
    // The lighting picture hit-tests the LED layout's rectangles; a key found only there
    // still needs its cell on the picture.
    if (ini.HasSection("KB") && !ledIni.HasSection("KEY"))
        return led.Fail("KEY", "K1", "the LED layout has no [KEY] section", "");
    // An LED key is skipped only when its rectangle exactly equals the rectangle of one of the
    // first kbKeys caps, that is, the KBKEY ones. LED keys that merely duplicate each other are
    // all kept.
    const size_t kbKeys = out.keys.size();
    for (int n = 1; n <= kMaxKeys; ++n) {
        auto cap = ReadKey(led, "KEY", n, out.keyboardSize);
        if (!cap) break;
        bool known = false;
        for (size_t i = 0; i < kbKeys && !known; ++i) known = out.keys[i].rect == cap->rect;
        if (!known) out.keys.push_back(*cap);
    }
    if (led.Failed()) return;

    // UnRectKey: the matrix index of the one key that is not a rectangle, then x,y pairs of
    // its outline up to the first x of 0; used with at least 4 points, first equal to last.
    const auto un = cfg.List("KB", "UnRectKey", 1, 10, "a decimal list", true);
    // An absent or bad list, or a matrix index of 0, leaves every cap without an outline.
    if (!un || (*un)[0] == 0) return;
    std::vector<QPoint> outline;
    // Pairs start at index 1 and stop at an x of 0, at a lone trailing number, or at 20 points.
    // "5,10,10,30,10,30,20,10,20,10,10" yields four points whose first and last are equal.
    for (size_t i = 1; i + 1 < un->size() && (*un)[i] != 0 && outline.size() < 20; i += 2)
        outline.emplace_back(int((*un)[i]), int((*un)[i + 1]));
    if (outline.size() < 4) return;  // the program ignores it too
    if (outline.front() != outline.back())
        return cfg.Fail("KB", "UnRectKey", "the outline's first point must equal its last", *cfg.Get("KB", "UnRectKey"));
    for (const QPoint& pt : outline)
        if (pt.x() < 0 || pt.y() < 0 || pt.x() > out.keyboardSize.width() || pt.y() > out.keyboardSize.height())
            return cfg.Fail("KB", "UnRectKey", "the outline must lie on the keyboard picture", *cfg.Get("KB", "UnRectKey"));
    // The outline goes to each cap whose matrix equals the given index and whose number is at most
    // kbKeys.
    for (KeyCap& cap : out.keys)
        if (cap.number <= int(kbKeys) && cap.matrix == int((*un)[0])) cap.outline = outline;
}

void ReadPad(const IniFile& ini, Reader& cfg, SkinCatalogue& out) {
    if (!ini.HasSection("PAD")) {
        // No pad in this catalogue: the picture still gets a border of its own.
        out.eft1 = QPoint(24, 24);
        out.eft2 = QPoint(536, 276);
        out.eftGridW = 12;
        return;
    }
    // An absent key keeps the value that out already holds.
    if (const auto p = cfg.List("PAD", "ptEft1", 2, 10, "x,y as two decimal numbers"))
        out.eft1 = QPoint(int((*p)[0]), int((*p)[1]));
    if (const auto p = cfg.List("PAD", "ptEft2", 2, 10, "x,y as two decimal numbers"))
        out.eft2 = QPoint(int((*p)[0]), int((*p)[1]));
    out.eftGridW = cfg.Integer("PAD", "EftGridW", 16, 1, 100);
    if (cfg.Failed()) return;
    // Border points must be strictly ordered before the bands are computed.
    if (out.eft2.x() <= out.eft1.x() || out.eft2.y() <= out.eft1.y())
        return cfg.Fail("PAD", "ptEft2", "must lie right of and below ptEft1", *cfg.Get("PAD", "ptEft2"));
    if (out.eft1.x() < 0 || out.eft1.y() < 0 || out.eft2.x() > kPadPictureSize.width() ||
        out.eft2.y() > kPadPictureSize.height())
        return cfg.Fail("PAD", "ptEft1/ptEft2/EftGridW",
                        "the light border must lie on the 560 x 300 pad picture", "");
    // The bands reach w or w/2 beyond the border points, so each band needs its own check.
    for (const QRect& band : out.PadBands())
        if (!Inside(band.x(), band.y(), band.width(), band.height(), kPadPictureSize))
            return cfg.Fail("PAD", "ptEft1/ptEft2/EftGridW",
                            "the light border must lie on the 560 x 300 pad picture", "");
}

// The macro editor's options column: Macro_Opt_X, by default 50 pixels right of the event
// list, which by default ends 210 pixels right of the macro list.
void ReadMacroLayout(Reader& cfg, SkinCatalogue& out) {
    const char* rect = "left,top,right,bottom as four decimal numbers";
    // By default macroRight is 230 and keyRight is 210 further, 440.
    long macroRight = 230;
    if (const auto r = cfg.List("OPT", "rcMacroList", 4, 10, rect)) macroRight = (*r)[2];
    long keyRight = macroRight + 210;
    if (const auto r = cfg.List("OPT", "rcKeyList", 4, 10, rect)) keyRight = (*r)[2];
    if (cfg.Failed()) return;
    // This is the largest options column that still leaves room for the 148-wide record button.
    const long room = kMacroWindowSize.width() - 148;  // the record button is 148 wide
    // An explicit value is range-checked by Integer. A derived one is keyRight + 50, which is 490
    // with the defaults, the same as the fallback.
    out.macroOptionsX = cfg.Get("OPT", "Macro_Opt_X")
                            ? cfg.Integer("OPT", "Macro_Opt_X", 490, 0, room)
                            : int(keyRight + 50);
    // Only a derived value can reach this check out of range, so the message names rcKeyList.
    if (!cfg.Failed() && (out.macroOptionsX < 0 || out.macroOptionsX > room))
        cfg.Fail("OPT", "rcKeyList", "the macro editor's options column would not fit its 720-pixel window", "");
}

}  // namespace

// Four bands are returned, in the order top, left, bottom, right; the top and bottom bands reach
// w/2 past each side. With (24,24), (536,276) and w=12, the top band spans 18,12..542,24 and the
// left band spans 12,24..24,276.
std::vector<QRect> SkinCatalogue::PadBands() const {
    const int x1 = eft1.x(), y1 = eft1.y(), x2 = eft2.x(), y2 = eft2.y(), w = eftGridW;
    auto band = [](int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); };
    return {band(x1 - w / 2, y1 - w, x2 + w / 2, y1), band(x1 - w, y1, x1, y2),
            band(x1 - w / 2, y2, x2 + w / 2, y2 + w), band(x2, y1, x2 + w, y2)};
}

std::optional<SkinCatalogue> ReadSkinCatalogue(const std::filesystem::path& cfgIni,
                                               const std::filesystem::path& ledIni,
                                               std::string& error) {
    // Clearing the error first lets both Readers start out not failed.
    error.clear();
    const auto cfg = IniFile::Load(cfgIni);
    if (!cfg) {
        error = "cannot read the catalogue " + cfgIni.string();
        return std::nullopt;
    }
    const auto led = IniFile::Load(ledIni);
    if (!led) {
        error = "cannot read the LED layout " + ledIni.string();
        return std::nullopt;
    }
    SkinCatalogue out;
    // Messages name only the file name, not the full path.
    Reader cfgReader(*cfg, cfgIni.filename().string(), error);
    Reader ledReader(*led, ledIni.filename().string(), error);
    // The palette is always read. Each later stage runs only while no error has been recorded.
    ReadPalette(cfgReader, out.palette);
    if (!cfgReader.Failed()) ReadMacroLayout(cfgReader, out);
    if (!cfgReader.Failed()) ReadMouse(*cfg, cfgReader, out);
    if (!cfgReader.Failed()) ReadKeyboard(*cfg, cfgReader, ledReader, *led, out);
    // The shared string carries an error from either Reader, including any from the LED layout.
    if (!error.empty()) return std::nullopt;
    // The pad is read only once everything before it has succeeded.
    ReadPad(*cfg, cfgReader, out);
    if (!error.empty()) return std::nullopt;
    return out;
}

}  // namespace pexon::skinpack
