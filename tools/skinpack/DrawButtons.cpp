// Push buttons, selectors, tabs, list labels and the title-bar buttons. The program draws
// the texts; the images carry the shape, the state and the glyphs.
#include <QPainterPath>

#include "SkinDrawing.h"

namespace pexon::skinpack {
namespace {

// The three looks of a raised button: at rest a quiet graphite, under the mouse lighter,
// pressed a dark accent well, so the accent-coloured pressed text stays readable.
void Raised(QPainter& p, const QRectF& r, const SkinShades& s, ButtonState state, qreal radius) {
    switch (state) {
    case ButtonState::Normal:
        FillRounded(p, r, radius, s.raised.lighter(112), s.raised.darker(108), s.edge);
        break;
    case ButtonState::Over:
        FillRounded(p, r, radius, s.raisedOver.lighter(115), s.raisedOver, s.edgeOver);
        break;
    case ButtonState::Down:
        FillRounded(p, r, radius, s.accentDeep.darker(115), s.accentDeep, s.accent);
        break;
    }
    // A faint top highlight gives the surface its bevel.
    p.save();
    p.setPen(QPen(QColor(255, 255, 255, state == ButtonState::Normal ? 16 : 28), 1));
    p.drawLine(QPointF(r.left() + radius, r.top() + 1.5), QPointF(r.right() - radius, r.top() + 1.5));
    p.restore();
}

}  // namespace

void DrawPushButton(QPainter& p, const QRectF& area, const SkinContext& c, ButtonState state) {
    Raised(p, area, c.shades, state, 4);
}

void DrawComboButton(QPainter& p, const QRectF& area, const SkinContext& c, ButtonState state) {
    const SkinShades& s = c.shades;
    Raised(p, area, s, state, 4);
    const qreal h = area.height();
    const QRectF arrow(area.right() - h, area.top(), h, h);
    p.save();
    p.setPen(QPen(WithAlpha(s.edge.lighter(state == ButtonState::Normal ? 100 : 130), 200), 1));
    p.drawLine(QPointF(arrow.left() + 0.5, area.top() + 4), QPointF(arrow.left() + 0.5, area.bottom() - 4));
    p.restore();
    const qreal g = h * 0.16;
    DrawGlyph(p, arrow.adjusted(h / 2 - g, h / 2 - g, -(h / 2 - g), -(h / 2 - g)), Glyph::ChevronDown,
              state == ButtonState::Normal ? s.muted : s.accent, 1.6);
}

void DrawTabButton(QPainter& p, const QRectF& area, const SkinContext& c, ButtonState state) {
    const SkinShades& s = c.shades;
    const bool over = state != ButtonState::Normal;
    FillRounded(p, area, 3, over ? s.raisedOver : s.raised.lighter(108), over ? s.raised : s.surface,
                over ? s.edgeOver : s.edge);
    // The accent tick on the left marks a page tab; it widens under the mouse.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(over ? s.accent : WithAlpha(s.accent, 150));
    p.drawRoundedRect(QRectF(area.left() + 5, area.top() + 6, over ? 4 : 3, area.height() - 12), 1.5, 1.5);
    p.restore();
    DrawGlyph(p, QRectF(area.right() - 18, area.center().y() - 4, 8, 8), Glyph::ChevronRight,
              over ? s.accent : s.muted, 1.5);
}

void DrawListLabel(QPainter& p, const QRectF& area, const SkinContext& c, ButtonState state) {
    const SkinShades& s = c.shades;
    const bool over = state != ButtonState::Normal;
    const QRectF row = area.adjusted(0, 1, 0, -1);
    FillRounded(p, row, 3, over ? s.raisedOver : s.surface.lighter(112), over ? s.raised : s.surface,
                over ? s.edgeOver : WithAlpha(s.edge, 170));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(over ? s.accent : WithAlpha(s.edge, 220));
    p.drawRoundedRect(QRectF(row.left() + 1, row.top() + 4, 3, row.height() - 8), 1.5, 1.5);
    p.restore();
}

void DrawCaptureField(QPainter& p, const QRectF& area, const SkinContext& c) {
    const SkinShades& s = c.shades;
    FillRounded(p, area, 3, s.deep.darker(125), s.deep, s.edge);
    // An inner shadow along the top edge makes it read as a field, not a button.
    p.save();
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    p.drawLine(QPointF(area.left() + 3, area.top() + 1.5), QPointF(area.right() - 3, area.top() + 1.5));
    p.restore();
}

void DrawGlyphButton(QPainter& p, const QRectF& area, const SkinContext& c, Glyph glyph,
                     ButtonState state) {
    Raised(p, area, c.shades, state, 4);
    const qreal g = area.height() * 0.22;
    const QPointF mid = area.center();
    DrawGlyph(p, QRectF(mid.x() - g, mid.y() - g, 2 * g, 2 * g), glyph,
              state == ButtonState::Normal ? c.shades.text : c.shades.accent, 1.6);
}

void DrawTitleButton(QPainter& p, const QRectF& area, const SkinContext& c, Glyph glyph,
                     ButtonState state) {
    const SkinShades& s = c.shades;
    const bool over = state != ButtonState::Normal;
    if (over) {
        const QColor fill = glyph == Glyph::Cross ? s.alert : s.raisedOver;
        FillRounded(p, area, 3, fill.lighter(110), fill.darker(110));
    }
    const qreal g = std::min(area.width(), area.height()) * 0.24;
    const QPointF mid = area.center();
    DrawGlyph(p, QRectF(mid.x() - g, mid.y() - g, 2 * g, 2 * g), glyph,
              over ? QColor(255, 255, 255) : s.muted.lighter(120), 1.5);
}

void DrawRecordButton(QPainter& p, const QRectF& area, const SkinContext& c, bool recording) {
    const SkinShades& s = c.shades;
    if (recording)
        FillRounded(p, area, 5, Mix(s.base, s.alert, 0.22), Mix(s.base, s.alert, 0.12), s.alert);
    else
        Raised(p, area, s, ButtonState::Normal, 5);
    // The record dot sits at the left, clear of the centred caption.
    const QPointF dot(area.left() + 15, area.center().y());
    p.save();
    p.setPen(Qt::NoPen);
    if (recording) {
        p.setBrush(WithAlpha(s.alert, 70));
        p.drawEllipse(dot, 8, 8);
    }
    p.setBrush(recording ? s.alert.lighter(125) : s.alert.darker(110));
    p.drawEllipse(dot, 5, 5);
    p.restore();
}

}  // namespace pexon::skinpack
