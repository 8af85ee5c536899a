/*
 * Builds the pack's image table from the catalogue, one SkinImage per file: a relative path, a
 * pixel size, a role text, a file format and a DrawFunction. The helpers in the anonymous
 * namespace adapt drawing functions that need an extra argument (a button state, a glyph, a tick
 * or an icon) to the three-argument DrawFunction by copying that argument into a lambda. Only two
 * sizes come from the catalogue: the keyboard picture takes keyboardSize and the DPI track's
 * height comes from DpiColumnHeight. Every other size is fixed. The 21 mouse button number badges
 * are appended after the fixed entries, so the returned order is the fixed list and then number1
 * to number21.
 */
#include "SkinManifest.h"

#include <string>

namespace pexon::skinpack {
namespace {

using S = ButtonState;

// A button drawn in one state.
template <typename F>
DrawFunction State(F draw, ButtonState state) {
    // F deduces to a function pointer when it is given a name such as DrawPushButton. The lambda
    // holds its own copies of that pointer and the state, so the returned DrawFunction stays valid
    // after this call returns.
    return [draw, state](QPainter& p, const QRectF& a, const SkinContext& c) { draw(p, a, c, state); };
}

// The parameter is a plain function pointer of the shared glyph-and-state signature, so both
// DrawGlyphButton and DrawTitleButton fit it. The glyph and the state are fixed when the table is
// built.
DrawFunction GlyphState(void (*draw)(QPainter&, const QRectF&, const SkinContext&, Glyph, ButtonState),
                        Glyph glyph, ButtonState state) {
    return [draw, glyph, state](QPainter& p, const QRectF& a, const SkinContext& c) {
        draw(p, a, c, glyph, state);
    };
}

// ticked false gives the _nr image and true gives the _ov or _dn image of the same direction.
DrawFunction Direction(Glyph glyph, bool ticked) {
    return [glyph, ticked](QPainter& p, const QRectF& a, const SkinContext& c) {
        DrawDirectionButton(p, a, c, glyph, ticked);
    };
}

// Binds the icon so that one DrawIcon serves every icon entry in the table.
DrawFunction IconOf(Icon icon) {
    return [icon](QPainter& p, const QRectF& a, const SkinContext& c) { DrawIcon(p, a, c, icon); };
}

}  // namespace

// The function-local static is built once, on the first call, and returned by reference. The
// largest size, 256, matches the size given to the appico.ico entry, whose size field holds the
// largest image.
const std::vector<int>& IconSizes() {
    static const std::vector<int> sizes = {16, 32, 48, 256};
    return sizes;
}

// The catalogue is read only here, for the two catalogue-dependent sizes. The entries'
// DrawFunctions receive it again at draw time through the SkinContext.
std::vector<SkinImage> SkinManifest(const SkinCatalogue& catalogue) {
    // The keyboard picture must match rcKB's width and height, because the key rectangles in the
    // catalogue are laid on it.
    const QSize keyboard = catalogue.keyboardSize;
    // The width of 30 equals the DPI thumb's 30 pixels. With the default 6 levels and a 10-pixel
    // gap, the height is 6 * (42 + 10) - 10 = 302, which is exactly the column of six 42-pixel
    // tiles with five gaps between them.
    const QSize dpiTrack(30, catalogue.DpiColumnHeight());

    // Sizes: a button's image is the button (the program sizes every image button by its
    // normal image), a background is its window.
    std::vector<SkinImage> m = {
        // Window backgrounds
        {"skins/main_nr.png", {1000, 650}, "main window background", SkinFormat::Png, DrawMainBackground},
        {"skins/macro_nr.png", kMacroWindowSize, "macro editor background", SkinFormat::Png, DrawMacroBackground},
        {"skins/msg_nr.png", {525, 200}, "message, fire key and preset colour window background", SkinFormat::Png, DrawMessageBackground},
        {"skins/msgico.png", {48, 48}, "message window icon", SkinFormat::Png, IconOf(Icon::Info)},
        {"skins/pickfundlg.png", {536, 350}, "function and macro picker background", SkinFormat::Png, DrawPickerBackground},
        {"skins/notify.png", {200, 200}, "on-screen notice background", SkinFormat::Png, DrawNoticeBackground},
        {"skins/progress_nr.png", {525, 150}, "progress window background", SkinFormat::Png,
         [](QPainter& p, const QRectF& a, const SkinContext& c) { DrawProgressWindow(p, a, c, false); }},
        {"skins/progress_ov.png", {525, 150}, "progress window fill", SkinFormat::Png,
         [](QPainter& p, const QRectF& a, const SkinContext& c) { DrawProgressWindow(p, a, c, true); }},

        // Title-bar and small buttons
        {"skins/min_nr.png", {16, 16}, "minimise button", SkinFormat::Png, GlyphState(DrawTitleButton, Glyph::Dash, S::Normal)},
        {"skins/min_ov.png", {16, 16}, "minimise button, hover", SkinFormat::Png, GlyphState(DrawTitleButton, Glyph::Dash, S::Over)},
        {"skins/exit_nr.png", {20, 15}, "close button", SkinFormat::Png, GlyphState(DrawTitleButton, Glyph::Cross, S::Normal)},
        {"skins/exit_ov.png", {20, 15}, "close button, hover and pressed", SkinFormat::Png, GlyphState(DrawTitleButton, Glyph::Cross, S::Over)},
        {"skins/setting.png", {18, 18}, "About button and About window icon", SkinFormat::Png, IconOf(Icon::Settings)},
        {"skins/add_nr.png", {46, 20}, "add profile button", SkinFormat::Png, GlyphState(DrawGlyphButton, Glyph::Plus, S::Normal)},
        {"skins/add_ov.png", {46, 20}, "add profile button, hover", SkinFormat::Png, GlyphState(DrawGlyphButton, Glyph::Plus, S::Over)},
        {"skins/del_nr.png", {46, 20}, "delete profile button", SkinFormat::Png, GlyphState(DrawGlyphButton, Glyph::Minus, S::Normal)},
        {"skins/del_ov.png", {46, 20}, "delete profile button, hover", SkinFormat::Png, GlyphState(DrawGlyphButton, Glyph::Minus, S::Over)},
        {"skins/dot_nr.png", {46, 20}, "more (export, import) button", SkinFormat::Png, GlyphState(DrawGlyphButton, Glyph::More, S::Normal)},
        {"skins/dot_ov.png", {46, 20}, "more button, hover", SkinFormat::Png, GlyphState(DrawGlyphButton, Glyph::More, S::Over)},

        // Text buttons
        {"skins/btn_nr.png", {100, 24}, "Macro, category and OK button", SkinFormat::Png, State(DrawPushButton, S::Normal)},
        {"skins/btn_ov.png", {100, 24}, "Macro, category and OK button, hover", SkinFormat::Png, State(DrawPushButton, S::Over)},
        {"skins/button3_nr.png", {92, 27}, "Restore, Apply, OK, Cancel and list operation button", SkinFormat::Png, State(DrawPushButton, S::Normal)},
        {"skins/button3_ov.png", {92, 27}, "Restore, Apply, OK, Cancel and list operation button, hover", SkinFormat::Png, State(DrawPushButton, S::Over)},
        {"skins/button3_dn.png", {92, 27}, "Restore, Apply, OK, Cancel and list operation button, pressed", SkinFormat::Png, State(DrawPushButton, S::Down)},
        {"skins/button2_nr.png", {179, 25}, "mouse button label", SkinFormat::Png, State(DrawListLabel, S::Normal)},
        {"skins/button2_ov.png", {179, 25}, "mouse button label, hover", SkinFormat::Png, State(DrawListLabel, S::Over)},
        {"skins/button_nr.png", {223, 25}, "key combination capture box", SkinFormat::Png, DrawCaptureField},
        {"skins/header_nr.png", {245, 25}, "mouse page tab (its width is the pages' width)", SkinFormat::Png, State(DrawTabButton, S::Normal)},
        {"skins/header_ov.png", {245, 25}, "mouse page tab, hover", SkinFormat::Png, State(DrawTabButton, S::Over)},
        {"skins/combo_nr.png", {189, 25}, "profile, rate, key and media selector", SkinFormat::Png, State(DrawComboButton, S::Normal)},
        {"skins/combo_ov.png", {189, 25}, "profile, rate, key and media selector, hover", SkinFormat::Png, State(DrawComboButton, S::Over)},
        {"skins/combo2_nr.png", {149, 21}, "effect, game group and insert list", SkinFormat::Png, State(DrawComboButton, S::Normal)},
        {"skins/combo2_ov.png", {149, 21}, "effect, game group and insert list, hover", SkinFormat::Png, State(DrawComboButton, S::Over)},
        {"skins/recbtn_nr.png", {148, 29}, "macro record button", SkinFormat::Png,
         [](QPainter& p, const QRectF& a, const SkinContext& c) { DrawRecordButton(p, a, c, false); }},
        {"skins/recbtn_dn.png", {148, 29}, "macro record button while recording", SkinFormat::Png,
         [](QPainter& p, const QRectF& a, const SkinContext& c) { DrawRecordButton(p, a, c, true); }},

        // Check boxes, radios, direction buttons
        {"skins/check_nr.png", {12, 12}, "check box", SkinFormat::Png, State(DrawCheckBox, S::Normal)},
        {"skins/check_ov.png", {12, 12}, "check box, hover", SkinFormat::Png, State(DrawCheckBox, S::Over)},
        {"skins/check_dn.png", {12, 12}, "check box, ticked", SkinFormat::Png, State(DrawCheckBox, S::Down)},
        {"skins/radio_nr.png", {15, 15}, "radio button", SkinFormat::Png, State(DrawRadio, S::Normal)},
        {"skins/radio_ov.png", {15, 15}, "radio button, hover", SkinFormat::Png, State(DrawRadio, S::Over)},
        {"skins/radio_dn.png", {15, 15}, "radio button, ticked", SkinFormat::Png, State(DrawRadio, S::Down)},
        {"skins/lbtn_nr.png", {29, 18}, "keyboard lighting direction left", SkinFormat::Png, Direction(Glyph::ArrowLeft, false)},
        {"skins/lbtn_ov.png", {29, 18}, "keyboard lighting direction left, ticked", SkinFormat::Png, Direction(Glyph::ArrowLeft, true)},
        {"skins/rbtn_nr.png", {29, 18}, "keyboard lighting direction right", SkinFormat::Png, Direction(Glyph::ArrowRight, false)},
        {"skins/rbtn_ov.png", {29, 18}, "keyboard lighting direction right, ticked", SkinFormat::Png, Direction(Glyph::ArrowRight, true)},
        {"skins/up_nr.png", {29, 20}, "mouse lighting direction up", SkinFormat::Png, Direction(Glyph::ArrowUp, false)},
        {"skins/up_dn.png", {29, 20}, "mouse lighting direction up, ticked", SkinFormat::Png, Direction(Glyph::ArrowUp, true)},
        {"skins/down_nr.png", {29, 20}, "mouse lighting direction down", SkinFormat::Png, Direction(Glyph::ArrowDown, false)},
        {"skins/down_dn.png", {29, 20}, "mouse lighting direction down, ticked", SkinFormat::Png, Direction(Glyph::ArrowDown, true)},
        {"skins/cow_nr.png", {29, 20}, "pad lighting clockwise", SkinFormat::Png, Direction(Glyph::Clockwise, false)},
        {"skins/cow_dn.png", {29, 20}, "pad lighting clockwise, ticked", SkinFormat::Png, Direction(Glyph::Clockwise, true)},
        {"skins/acow_nr.png", {29, 20}, "pad lighting anticlockwise", SkinFormat::Png, Direction(Glyph::Anticlockwise, false)},
        {"skins/acow_dn.png", {29, 20}, "pad lighting anticlockwise, ticked", SkinFormat::Png, Direction(Glyph::Anticlockwise, true)},

        // Sliders
        {"skins/bar.png", {185, 6}, "horizontal slider track (drawn 6 pixels down a 18-pixel track)", SkinFormat::Png, DrawSliderTrack},
        {"skins/slider2.png", {18, 18}, "horizontal slider thumb", SkinFormat::Png, DrawSliderThumb},

        // Icons and links
        {"skins/ms.png", {18, 18}, "device list: mouse", SkinFormat::Png, IconOf(Icon::Mouse)},
        {"skins/kb.png", {18, 18}, "device list: keyboard", SkinFormat::Png, IconOf(Icon::Keyboard)},
        {"skins/pad.png", {18, 18}, "device list: mouse pad", SkinFormat::Png, IconOf(Icon::Pad)},
        {"skins/open.png", {16, 16}, "tree folder, open", SkinFormat::Png, IconOf(Icon::FolderOpen)},
        {"skins/close.png", {16, 16}, "tree folder, closed", SkinFormat::Png, IconOf(Icon::FolderClosed)},
        {"skins/DN_N.png", {18, 18}, "macro event: key press", SkinFormat::Png, IconOf(Icon::KeyPress)},
        {"skins/UP_N.png", {18, 18}, "macro event: key release", SkinFormat::Png, IconOf(Icon::KeyRelease)},
        {"skins/TM_N.png", {18, 18}, "macro event: delay", SkinFormat::Png, IconOf(Icon::Delay)},
        {"skins/firekeylogo.png", {12, 30}, "fire key window mark", SkinFormat::Png, IconOf(Icon::FireKey)},
        {"skins/vexaLogo.png", {142, 35}, "logo button (home page)", SkinFormat::Png, DrawLogo},
        {"skins/community.png", {142, 35}, "community link button", SkinFormat::Png, DrawCommunityLink},

        // Skinned menu item bitmaps
        {"skins/menu_nr.bmp", {200, 25}, "menu item", SkinFormat::Bmp,
         [](QPainter& p, const QRectF& a, const SkinContext& c) { DrawMenuItem(p, a, c, false, false); }},
        {"skins/menu_ov.bmp", {200, 25}, "menu item, hover and pressed", SkinFormat::Bmp,
         [](QPainter& p, const QRectF& a, const SkinContext& c) { DrawMenuItem(p, a, c, false, true); }},
        {"skins/menusub_nr.bmp", {200, 25}, "submenu item", SkinFormat::Bmp,
         [](QPainter& p, const QRectF& a, const SkinContext& c) { DrawMenuItem(p, a, c, true, false); }},
        {"skins/menusub_ov.bmp", {200, 25}, "submenu item, hover and pressed", SkinFormat::Bmp,
         [](QPainter& p, const QRectF& a, const SkinContext& c) { DrawMenuItem(p, a, c, true, true); }},

        // Device pictures and lighting masks
        {"skins/mouse/mouse_nr.png", kMousePictureSize, "mouse picture", SkinFormat::Png,
         [](QPainter& p, const QRectF& a, const SkinContext& c) { DrawMousePicture(p, a, c, false); }},
        {"skins/mouse/mouse_dn.png", kMousePictureSize, "mouse picture with the button areas lit", SkinFormat::Png,
         [](QPainter& p, const QRectF& a, const SkinContext& c) { DrawMousePicture(p, a, c, true); }},
        {"skins/ms_mk.skn", kMousePictureSize, "mouse lighting mask (PNG, alpha = light)", SkinFormat::Png, DrawMouseMask},
        {"skins/keyimg.png", keyboard, "keyboard picture (rcKB size)", SkinFormat::Png, DrawKeyboardPicture},
        {"skins/pad_nr.png", kPadPictureSize, "mouse pad picture", SkinFormat::Png, DrawPadPicture},
        {"skins/pd_mk.skn", kPadPictureSize, "pad lighting mask (PNG, alpha = light border)", SkinFormat::Png, DrawPadMask},

        // DPI page (mouse folder)
        {"skins/mouse/dpigrid_nr.png", {42, 42}, "DPI level tile", SkinFormat::Png,
         [](QPainter& p, const QRectF& a, const SkinContext& c) { DrawDpiTile(p, a, c, false); }},
        {"skins/mouse/dpigrid_dn.png", {42, 42}, "DPI level tile, selected", SkinFormat::Png,
         [](QPainter& p, const QRectF& a, const SkinContext& c) { DrawDpiTile(p, a, c, true); }},
        {"skins/mouse/dpi-bar.png", dpiTrack, "DPI slider track (the tile column's height)", SkinFormat::Png, DrawDpiTrack},
        {"skins/mouse/slider.png", {30, 30}, "DPI slider thumb", SkinFormat::Png, DrawDpiThumb},

        // Program folder
        {"appico.ico", {256, 256}, "window and notification-area icon", SkinFormat::Ico, DrawAppIcon},
        {"pexon.png", {256, 256}, "the same icon for the desktop entry", SkinFormat::Png, DrawAppIcon},
    };
    // This makes 21 badges, numbered 1 to 21 inclusive.
    for (int n = 1; n <= 21; ++n) {
        // Each lambda copies its own n, so every badge draws its own number. A reference capture
        // would outlive the loop variable. For n = 7 the entry is "skins/mouse/number7.png" at
        // 26x27 with the role "mouse button number 7".
        m.push_back({"skins/mouse/number" + std::to_string(n) + ".png", {26, 27},
                     "mouse button number " + std::to_string(n), SkinFormat::Png,
                     [n](QPainter& p, const QRectF& a, const SkinContext& c) { DrawNumberBadge(p, a, c, n); }});
    }
    // The generator writes exactly the files in this vector and the tests check against it, so any
    // image added elsewhere without an entry here is neither produced nor checked.
    return m;
}

}  // namespace pexon::skinpack
