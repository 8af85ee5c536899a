// Slider tracks and thumbs, and the progress window whose fill image the program reveals
// from the left as an apply proceeds.
#include <QLinearGradient>
#include <QRadialGradient>

#include "SkinDrawing.h"

namespace pexon::skinpack {
namespace {

// The groove the progress fill runs in; the program reveals the fill image from x 45 to 486.
constexpr QRectF kProgressGroove(45, 101, 441, 22);

void Groove(QPainter& p, const QRectF& r, const SkinShades& s) {
    const qreal radius = std::min(r.width(), r.height()) / 2;
    FillRounded(p, r, radius, s.deep.darker(130), s.deep, WithAlpha(s.edge, 200));
}

}  // namespace

void DrawSliderTrack(QPainter& p, const QRectF& area, const SkinContext& c) {
    const SkinShades& s = c.shades;
    Groove(p, area, s);
    // A faint accent glow rising to the right hints which way the value grows.
    QLinearGradient glow(area.topLeft(), area.topRight());
    glow.setColorAt(0, WithAlpha(s.accent, 0));
    glow.setColorAt(1, WithAlpha(s.accent, 90));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    const qreal r = area.height() / 2;
    p.drawRoundedRect(area.adjusted(1, 1, -1, -1), r - 1, r - 1);
    p.restore();
}

void DrawDpiTrack(QPainter& p, const QRectF& area, const SkinContext& c) {
    const SkinShades& s = c.shades;
    // The thumb's centre runs from 15 pixels below the top to 15 above the bottom.
    const QRectF groove(area.center().x() - 3, area.top() + 11, 6, area.height() - 22);
    Groove(p, groove, s);
    QLinearGradient glow(groove.topLeft(), groove.bottomLeft());
    glow.setColorAt(0, WithAlpha(s.accent, 40));
    glow.setColorAt(1, WithAlpha(s.accent, 150));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawRoundedRect(groove.adjusted(1, 1, -1, -1), 2, 2);
    // End caps: small bars across the track at the lowest and highest step.
    p.setBrush(WithAlpha(s.muted, 200));
    for (qreal y : {area.top() + 15, area.bottom() - 15})
        p.drawRoundedRect(QRectF(area.left() + 6, y - 1, area.width() - 12, 2), 1, 1);
    p.restore();
}

void DrawSliderThumb(QPainter& p, const QRectF& area, const SkinContext& c) {
    const SkinShades& s = c.shades;
    const QPointF mid = area.center();
    const qreal r = std::min(area.width(), area.height()) / 2 - 1;
    QRadialGradient face(mid - QPointF(r * 0.3, r * 0.4), r * 1.4);
    face.setColorAt(0, s.text);
    face.setColorAt(1, s.muted);
    p.save();
    p.setPen(QPen(s.accent, 1.5));
    p.setBrush(face);
    p.drawEllipse(mid, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(s.accentDeep);
    p.drawEllipse(mid, r * 0.3, r * 0.3);
    p.restore();
}

void DrawDpiThumb(QPainter& p, const QRectF& area, const SkinContext& c) {
    const SkinShades& s = c.shades;
    // A horizontal grip across the vertical track, transparent around it.
    const QRectF grip(area.left() + 1, area.center().y() - 7, area.width() - 2, 14);
    FillRounded(p, grip, 7, s.text, s.muted, s.accent);
    p.save();
    p.setPen(QPen(s.accentDeep, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(grip.left() + 8, grip.center().y()), QPointF(grip.right() - 8, grip.center().y()));
    p.restore();
}

void DrawProgressWindow(QPainter& p, const QRectF& area, const SkinContext& c, bool filled) {
    const SkinShades& s = c.shades;
    DrawDialogFrame(p, area, c, 40);
    Groove(p, kProgressGroove, s);
    if (!filled) return;
    // The fill: the accent from its deep shade to full, with a soft sheen on top.
    const QRectF fill = kProgressGroove.adjusted(2, 2, -2, -2);
    QLinearGradient across(fill.topLeft(), fill.topRight());
    across.setColorAt(0, s.accentDeep);
    across.setColorAt(1, s.accent);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(across);
    p.drawRoundedRect(fill, fill.height() / 2, fill.height() / 2);
    QLinearGradient sheen(fill.topLeft(), fill.bottomLeft());
    sheen.setColorAt(0, QColor(255, 255, 255, 60));
    sheen.setColorAt(0.5, QColor(255, 255, 255, 0));
    p.setBrush(sheen);
    p.drawRoundedRect(fill, fill.height() / 2, fill.height() / 2);
    p.restore();
}

}  // namespace pexon::skinpack
