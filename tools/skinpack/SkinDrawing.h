// The pack's drawing functions, grouped by the kind of picture. Each draws into `area`
// (the whole image, origin 0,0) on a transparent image.
#pragma once

#include <QPainter>
#include <QRectF>

#include "SkinCatalogue.h"
#include "SkinStyle.h"

namespace pexon::skinpack {

struct SkinContext {
    explicit SkinContext(const SkinCatalogue& c) : catalogue(c), shades(c.palette) {}
    const SkinCatalogue& catalogue;
    SkinShades shades;
};

// _nr, _ov and _dn: at rest, under the mouse, pressed (or ticked).
enum class ButtonState { Normal, Over, Down };

// Push buttons and fields (DrawButtons.cpp)
void DrawPushButton(QPainter& p, const QRectF& area, const SkinContext& c, ButtonState state);
void DrawComboButton(QPainter& p, const QRectF& area, const SkinContext& c, ButtonState state);
void DrawTabButton(QPainter& p, const QRectF& area, const SkinContext& c, ButtonState state);
void DrawListLabel(QPainter& p, const QRectF& area, const SkinContext& c, ButtonState state);
void DrawCaptureField(QPainter& p, const QRectF& area, const SkinContext& c);
void DrawGlyphButton(QPainter& p, const QRectF& area, const SkinContext& c, Glyph glyph,
                     ButtonState state);
void DrawTitleButton(QPainter& p, const QRectF& area, const SkinContext& c, Glyph glyph,
                     ButtonState state);
void DrawRecordButton(QPainter& p, const QRectF& area, const SkinContext& c, bool recording);

// Check boxes, radios, direction buttons, DPI tiles (DrawToggles.cpp)
void DrawCheckBox(QPainter& p, const QRectF& area, const SkinContext& c, ButtonState state);
void DrawRadio(QPainter& p, const QRectF& area, const SkinContext& c, ButtonState state);
void DrawDirectionButton(QPainter& p, const QRectF& area, const SkinContext& c, Glyph glyph,
                         bool ticked);
void DrawDpiTile(QPainter& p, const QRectF& area, const SkinContext& c, bool selected);

// Slider tracks and thumbs, the progress window (DrawSliders.cpp)
void DrawSliderTrack(QPainter& p, const QRectF& area, const SkinContext& c);
void DrawDpiTrack(QPainter& p, const QRectF& area, const SkinContext& c);
void DrawSliderThumb(QPainter& p, const QRectF& area, const SkinContext& c);
void DrawDpiThumb(QPainter& p, const QRectF& area, const SkinContext& c);
void DrawProgressWindow(QPainter& p, const QRectF& area, const SkinContext& c, bool filled);

// Window backgrounds and menu bitmaps (DrawWindows.cpp)
void DrawMainBackground(QPainter& p, const QRectF& area, const SkinContext& c);
void DrawMacroBackground(QPainter& p, const QRectF& area, const SkinContext& c);
void DrawMessageBackground(QPainter& p, const QRectF& area, const SkinContext& c);
void DrawPickerBackground(QPainter& p, const QRectF& area, const SkinContext& c);
void DrawNoticeBackground(QPainter& p, const QRectF& area, const SkinContext& c);
void DrawMenuItem(QPainter& p, const QRectF& area, const SkinContext& c, bool subMenu, bool over);
// The title strip and frame every dialog background shares.
void DrawDialogFrame(QPainter& p, const QRectF& area, const SkinContext& c, qreal titleHeight);

// Icons, logo, badges (DrawIcons.cpp)
enum class Icon {
    Settings, Mouse, Keyboard, Pad, FolderOpen, FolderClosed, KeyPress, KeyRelease, Delay,
    Info, FireKey,
};
void DrawIcon(QPainter& p, const QRectF& area, const SkinContext& c, Icon icon);
void DrawLogo(QPainter& p, const QRectF& area, const SkinContext& c);
void DrawCommunityLink(QPainter& p, const QRectF& area, const SkinContext& c);
void DrawNumberBadge(QPainter& p, const QRectF& area, const SkinContext& c, int number);
void DrawAppIcon(QPainter& p, const QRectF& area, const SkinContext& c);
// The brand's "V" mark inside a rectangle.
void DrawBrandMark(QPainter& p, const QRectF& r, const QColor& colour);

// The device pictures and the lighting masks (DrawMouse.cpp, DrawKeyboard.cpp, DrawPad.cpp)
void DrawMousePicture(QPainter& p, const QRectF& area, const SkinContext& c, bool pressed);
void DrawMouseMask(QPainter& p, const QRectF& area, const SkinContext& c);
void DrawKeyboardPicture(QPainter& p, const QRectF& area, const SkinContext& c);
void DrawPadPicture(QPainter& p, const QRectF& area, const SkinContext& c);
void DrawPadMask(QPainter& p, const QRectF& area, const SkinContext& c);

}  // namespace pexon::skinpack
