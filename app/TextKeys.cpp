/*
 * Lists the keys of every language text: a fixed array of single keys grouped by page, and
 * numbered arrays given as a prefix and a count. TextKeys expands them once into one list: the
 * single keys in array order, then each numbered array from 1 to its count, in the order
 * NumberedTextKeys gives. Both lists are function-local statics, built on first use and returned
 * by reference.
 */
#include "app/TextKeys.h"

namespace pexon {
namespace {

constexpr const char* kSingleKeys[] = {
    // Application
    "tc_title", "tc_mutex", "tc_version", "tc_config", "tc_exit", "tc_version2", "tc_web", "tc_restore",
    "tc_apply", "tc_protitle", "tc_ok", "tc_cancel",
    // Function names
    "tc_click", "tc_menu", "tc_middle", "tc_forward", "tc_back", "tc_dclick", "tc_mac_def", "tc_key_off",
    "tc_combokey", "tc_media", "tc_snipe", "tc_three", "tc_rgb", "tc_rgbsw", "tc_stroke", "tc_mdsw",
    "tc_titlt1", "tc_titlt2", "tc_dpi", "tc_dpiadd", "tc_dpisub", "tc_dpiloop", "tc_fire", "tc_fire1",
    "tc_fire2", "tc_fire3", "tc_PL", "tc_stop", "tc_pre_media", "tc_next_media", "tc_vol_up", "tc_vol_dw",
    "tc_mute", "tc_kbmedia_stop", "tc_kbmedia_search", "tc_kbmedia_mail", "tc_kbmedia_main",
    "tc_kbmedia_explore", "tc_kbmedia_cal", "tc_kbmedia_refresh", "tc_kbmedia_favor", "tc_kbmedia_msel",
    "tc_scrollup", "tc_scrolldown",
    // Macro editor (there is no tc_macro_msg2)
    "tc_macro", "tc_macro_stop", "tc_macro_start", "tc_macro_list", "tc_macro_key_list", "tc_macro_auto",
    "tc_macro_loop", "tc_macro_loop1", "tc_macro_loop2", "tc_macro_msg1", "tc_macro_msg3", "tc_macro_msg4",
    "tc_macro_msg5", "tc_macro_msg6", "tc_macro_msg7", "tc_macro_msg8", "tc_macro_msg9", "tc_macro_msg10",
    "tc_macro_msg11", "tc_macro_msg12", "tc_macro_msg13", "tc_macro_msg14", "tc_macro_msg15",
    "tc_macro_msg16", "tc_macro_msg17", "tc_macro_msg18", "tc_macro_msg19", "tc_macro_msg20",
    "tc_macro_msg21", "tc_macro_msg22", "tc_macro_msg23", "tc_macro_msg24", "tc_macro_msg25", "tc_macro_insert",
    // Lighting
    "tc_brightness", "tc_speed", "tc_direct",
    // System page
    "tc_sys_str1", "tc_sys_str2", "tc_sys_str3", "tc_sys_str4", "tc_sys_str5",
};

}  // namespace

const std::vector<NumberedTextKey>& NumberedTextKeys() {
    // Each entry expands to `count` keys numbered from 1, so "tc_kb" with 7 gives tc_kb1 through
    // tc_kb7; these eight arrays add 121 keys.
    static const std::vector<NumberedTextKey> keys = {
        {"tc_msg", 30},     {"tc_ms", 17},         {"tc_kb", 7},         {"tc_ms_led", 15},
        {"tc_kb_led", 17},  {"tc_pad_led", 15},    {"tc_game_mode", 10}, {"tc_adv_str", 10},
    };
    return keys;
}

// No separator or padding: ("tc_ms", 12) gives "tc_ms12". The number is not checked against the
// array's count.
std::string NumberedKey(std::string_view prefix, int number) {
    return std::string(prefix) + std::to_string(number);
}

const std::vector<std::string>& TextKeys() {
    // The list is filled by a lambda run once when the static is initialised, so later calls only
    // return it.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all(std::begin(kSingleKeys), std::end(kSingleKeys));
        // Numbered keys come after all single keys, keeping the fixed order the table is filled
        // and listed in.
        for (const NumberedTextKey& array : NumberedTextKeys())
            for (int n = 1; n <= array.count; ++n) all.push_back(NumberedKey(array.prefix, n));
        return all;
    }();
    return keys;
}

}  // namespace pexon
