// Check boxes, radios, the lighting direction buttons and the DPI level tiles: controls
// whose ticked state is shown in the accent colour.
#include <QPainterPath>

#include "SkinDrawing.h"

namespace pexon::skinpack {

void DrawCheckBox(QPainter& p, const QRectF& area, const SkinContext& c, ButtonState state) {
    const SkinShades& s = c.shades;
    const QRectF box = area;
    switch (state) {
    case ButtonState::Normal:
        FillRounded(p, box, 2.5, s.deep, s.base, s.edge.lighter(115));
        break;
    case ButtonState::Over:
        FillRounded(p, box, 2.5, s.raised, s.surface, s.accent);
        break;
    case ButtonState::Down: {
        FillRounded(p, box, 2.5, s.accent.lighter(110), s.accent.darker(110), s.accent.lighter(120));
        QPainterPath tick;
        const qreal w = box.width(), h = box.height();
        tick.moveTo(box.left() + w * 0.24, box.top() + h * 0.52);
        tick.lineTo(box.left() + w * 0.43, box.top() + h * 0.72);
        tick.lineTo(box.left() + w * 0.78, box.top() + h * 0.30);
        p.save();
        p.setPen(QPen(s.deep, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
        p.restore();
        break;
    }
    }
}

void DrawRadio(QPainter& p, const QRectF& area, const SkinContext& c, ButtonState state) {
    const SkinShades& s = c.shades;
    const QRectF ring = area.adjusted(0.75, 0.75, -0.75, -0.75);
    p.save();
    p.setBrush(state == ButtonState::Over ? s.surface : s.deep);
    const QColor edge = state == ButtonState::Normal ? s.edge.lighter(115) : s.accent;
    p.setPen(QPen(edge, 1.3));
    p.drawEllipse(ring);
    if (state == ButtonState::Down) {
        p.setPen(Qt::NoPen);
        p.setBrush(s.accent);
        const qreal r = area.width() * 0.22;
        p.drawEllipse(area.center(), r, r);
    }
    p.restore();
}

void DrawDirectionButton(QPainter& p, const QRectF& area, const SkinContext& c, Glyph glyph,
                         bool ticked) {
    const SkinShades& s = c.shades;
    if (ticked)
        FillRounded(p, area, 4, s.accentDeep.darker(110), s.accentDeep, s.accent);
    else
        FillRounded(p, area, 4, s.raised.lighter(110), s.raised.darker(108), s.edge);
    const qreal g = area.height() * 0.3;
    const QPointF mid = area.center();
    DrawGlyph(p, QRectF(mid.x() - g, mid.y() - g, 2 * g, 2 * g), glyph, ticked ? s.accent : s.muted, 1.6);
}

void DrawDpiTile(QPainter& p, const QRectF& area, const SkinContext& c, bool selected) {
    const SkinShades& s = c.shades;
    if (selected) {
        FillRounded(p, area, 5, Mix(s.surface, s.accentDeep, 0.7), Mix(s.base, s.accentDeep, 0.5), s.accent);
        // A second, inner outline makes the selection visible at a glance.
        p.save();
        p.setPen(QPen(WithAlpha(s.accent, 90), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(area.adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
        p.restore();
    } else {
        FillRounded(p, area, 5, s.raised.lighter(105), s.surface, s.edge);
    }
}

}  // namespace pexon::skinpack
