// The pack's one dark look: the shades every picture takes from the catalogue's colours,
// and the few drawing helpers the pictures share.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>

#include "SkinCatalogue.h"

namespace pexon::skinpack {

// Shades derived from the palette, so a catalogue with other colours gets a matching pack.
struct SkinShades {
    explicit SkinShades(const SkinPalette& palette);

    QColor base;        // window body, the darkest surface
    QColor deep;        // recesses, wells, the bottom of gradients
    QColor surface;     // panels and raised parts
    QColor raised;      // buttons at rest
    QColor raisedOver;  // buttons under the mouse
    QColor edge;        // outlines at rest
    QColor edgeOver;    // outlines under the mouse
    QColor text;        // legends and glyphs
    QColor muted;       // quiet glyphs and captions
    QColor accent;      // the one accent colour
    QColor accentDeep;  // its dark shade, for pressed fills and selections
    QColor alert;       // the close button under the mouse and the record button while recording
};

// a + (b - a) * t per channel, alpha included.
QColor Mix(const QColor& a, const QColor& b, double t);
// The colour with its alpha replaced.
QColor WithAlpha(const QColor& c, int alpha);

// The pack's font: DejaVu Sans at a pixel size (the same face the catalogue names).
QFont SkinFont(int pixelSize, bool bold = false);

// A rounded rectangle with a vertical gradient and an optional one-pixel outline drawn on
// the pixel grid (the rectangle is the outer edge of the outline).
void FillRounded(QPainter& p, const QRectF& r, qreal radius, const QColor& top,
                 const QColor& bottom, const QColor& outline = Qt::transparent);

// Text centred in a rectangle.
void DrawCentredText(QPainter& p, const QRectF& r, const QString& text, const QFont& font,
                     const QColor& colour);

// Small line glyphs drawn with a round pen inside a rectangle.
enum class Glyph {
    Plus, Minus, More, Cross, Dash, ChevronDown, ChevronRight, ArrowUp, ArrowDown, ArrowLeft,
    ArrowRight, Clockwise, Anticlockwise,
};
void DrawGlyph(QPainter& p, const QRectF& r, Glyph glyph, const QColor& colour, qreal width = 1.6);

}  // namespace pexon::skinpack
