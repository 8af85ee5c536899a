// The mouse picture: a top view with the cable up, its button areas at the catalogue's
// Mark rectangles. mouse_dn.png is the same mouse with every button area lit; the program
// shows a button's rectangle cut from it while the button's label is under the cursor.
// ms_mk.skn holds, in its alpha channel, where the mouse's lights shine through the shell.
#include <QLinearGradient>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>

#include "SkinDrawing.h"

namespace pexon::skinpack {
namespace {

// The shell, right-handed: the thumb side (left) is flat and carries the side buttons.
QPainterPath Body() {
    QPainterPath body;
    body.moveTo(200, 24);
    body.cubicTo(250, 24, 284, 26, 296, 50);
    body.cubicTo(304, 70, 306, 110, 307, 150);
    body.cubicTo(309, 190, 313, 230, 312, 262);
    body.cubicTo(310, 330, 270, 382, 200, 382);
    body.cubicTo(130, 382, 90, 336, 89, 270);
    body.cubicTo(88, 210, 90, 120, 96, 70);
    body.cubicTo(98, 36, 128, 24, 200, 24);
    body.closeSubpath();
    return body;
}

// The two main buttons end in a gentle curve above the palm.
QPainterPath MainButtons(const QPainterPath& body) {
    QPainterPath left;
    left.moveTo(80, 0);
    left.lineTo(179, 0);
    left.lineTo(179, 170);
    left.quadTo(140, 168, 80, 150);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(221, 0);
    right.lineTo(330, 0);
    right.lineTo(330, 150);
    right.quadTo(260, 168, 221, 170);
    right.closeSubpath();
    return body.intersected(left.united(right));
}

// A band a few pixels inside the outline along the rear: the shell's light strip.
QPainterPath RearLight(const QPainterPath& body) {
    QPainterPathStroker outer;
    outer.setWidth(18);
    QPainterPathStroker inner;
    inner.setWidth(8);
    QPainterPath band = outer.createStroke(body).intersected(body).subtracted(inner.createStroke(body));
    QPainterPath rear;
    rear.addRect(QRectF(0, 300, 400, 100));
    return band.intersected(rear);
}

QPainterPath Logo() {
    QPainterPath v;
    v.moveTo(182, 276);
    v.lineTo(192, 276);
    v.lineTo(200, 298);
    v.lineTo(208, 276);
    v.lineTo(218, 276);
    v.lineTo(204, 310);
    v.lineTo(196, 310);
    v.closeSubpath();
    return v;
}

const QRectF kWheelWell(178, 52, 44, 56);
const QRectF kWheel(190, 58, 20, 44);

void SmallButton(QPainter& p, const QRectF& r, const SkinShades& s, qreal radius) {
    FillRounded(p, r, radius, s.raisedOver, s.raised.darker(115), QColor(8, 9, 11));
    p.save();
    p.setPen(QPen(QColor(255, 255, 255, 26), 1));
    p.drawLine(QPointF(r.left() + radius, r.top() + 1.5), QPointF(r.right() - radius, r.top() + 1.5));
    p.restore();
}

void Cable(QPainter& p, const SkinShades& s) {
    p.save();
    p.setPen(QPen(s.deep.darker(140), 6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(200, 0), QPointF(200, 20));
    p.setPen(QPen(WithAlpha(s.edge, 160), 1.2));
    p.drawLine(QPointF(198.5, 0), QPointF(198.5, 18));
    p.restore();
    FillRounded(p, QRectF(193, 12, 14, 16), 4, s.raised, s.deep, QColor(8, 9, 11));
}

void Shell(QPainter& p, const QPainterPath& body, const SkinShades& s) {
    QRadialGradient shell(QPointF(178, 190), 230);
    shell.setColorAt(0, s.raised.lighter(125));
    shell.setColorAt(0.7, s.raised.darker(110));
    shell.setColorAt(1, s.deep);
    p.save();
    p.setPen(QPen(QColor(6, 7, 9), 2));
    p.setBrush(shell);
    p.drawPath(body);
    // Rubber grips along both flanks.
    QPainterPath grips;
    grips.addRoundedRect(QRectF(80, 120, 24, 210), 10, 10);
    grips.addRoundedRect(QRectF(298, 170, 24, 120), 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(WithAlpha(s.deep.darker(120), 200));
    p.drawPath(body.intersected(grips));
    // A highlight along the front-left of the shell, where light from the top-left falls.
    QLinearGradient sheen(QPointF(100, 40), QPointF(230, 200));
    sheen.setColorAt(0, QColor(255, 255, 255, 30));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(sheen);
    p.drawPath(body);
    // A faint light rim keeps the dark shell apart from the dark window behind it.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(WithAlpha(s.edgeOver, 150), 1));
    p.drawPath(body);
    p.restore();
}

void Buttons(QPainter& p, const QPainterPath& body, const SkinShades& s) {
    const QPainterPath buttons = MainButtons(body);
    QLinearGradient face(QPointF(0, 24), QPointF(0, 170));
    face.setColorAt(0, s.raisedOver.lighter(110));
    face.setColorAt(1, s.raised);
    p.save();
    p.setPen(QPen(QColor(6, 7, 9), 2.2));
    p.setBrush(face);
    p.drawPath(buttons);
    p.restore();

    // The wheel in its well, with the tilt zones either side.
    FillRounded(p, kWheelWell, 12, QColor(6, 7, 9), s.deep.darker(130));
    QLinearGradient rubber(kWheel.topLeft(), kWheel.topRight());
    rubber.setColorAt(0, s.raised.darker(120));
    rubber.setColorAt(0.5, s.raisedOver.lighter(120));
    rubber.setColorAt(1, s.raised.darker(120));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(rubber);
    p.drawRoundedRect(kWheel, 8, 8);
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    for (qreal y = kWheel.top() + 6; y < kWheel.bottom() - 4; y += 4)
        p.drawLine(QPointF(kWheel.left() + 3, y + 0.5), QPointF(kWheel.right() - 3, y + 0.5));
    p.restore();
    DrawGlyph(p, QRectF(181, 76, 5, 8), Glyph::ArrowLeft, s.muted, 1.2);
    DrawGlyph(p, QRectF(214, 76, 5, 8), Glyph::ArrowRight, s.muted, 1.2);

    // The spine: DPI up and down, the key-mode switch, the lighting button.
    SmallButton(p, QRectF(191, 112, 18, 16), s, 4);
    SmallButton(p, QRectF(191, 132, 18, 16), s, 4);
    DrawGlyph(p, QRectF(196, 116, 8, 8), Glyph::Plus, s.text, 1.4);
    DrawGlyph(p, QRectF(196, 136, 8, 8), Glyph::Minus, s.text, 1.4);
    SmallButton(p, QRectF(188, 160, 24, 14), s, 7);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(s.muted);
    for (int i = -1; i <= 1; ++i) p.drawEllipse(QPointF(200 + i * 5, 167), 1.3, 1.3);
    p.restore();
    SmallButton(p, QRectF(190, 180, 20, 12), s, 6);

    // Side buttons: front DPI lock, forward, back and the rear button on the thumb side, the
    // ring-finger button on the right.
    for (const QRectF& r : {QRectF(102, 136, 16, 32), QRectF(100, 176, 18, 40), QRectF(100, 222, 18, 40),
                            QRectF(100, 268, 18, 30), QRectF(282, 196, 16, 40)})
        SmallButton(p, r, s, 5);
}

}  // namespace

void DrawMousePicture(QPainter& p, const QRectF& area, const SkinContext& c, bool pressed) {
    Q_UNUSED(area);
    const SkinShades& s = c.shades;
    const QPainterPath body = Body();
    Cable(p, s);
    Shell(p, body, s);
    Buttons(p, body, s);

    // The light diffusers, unlit: the rear strip, the logo, the wheel's core.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Mix(s.raised, s.text, 0.22));
    p.drawPath(RearLight(body));
    p.drawPath(Logo());
    p.drawRoundedRect(QRectF(198, 62, 4, 36), 2, 2);
    p.restore();

    if (!pressed) return;
    // Every button area lit in the accent colour, inside the shell only.
    p.save();
    p.setClipPath(body);
    for (const QRect& mark : c.catalogue.marks) {
        if (mark.isEmpty()) continue;
        const QRectF r = QRectF(mark).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal radius = std::min(r.width(), r.height()) / 3;
        p.setPen(Qt::NoPen);
        p.setBrush(WithAlpha(s.accent, 80));
        p.drawRoundedRect(r, radius, radius);
        p.setPen(QPen(s.accent, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        p.setPen(QPen(WithAlpha(s.accent.lighter(140), 110), 1));
        p.drawRoundedRect(r.adjusted(2.5, 2.5, -2.5, -2.5), std::max(0.0, radius - 2), std::max(0.0, radius - 2));
    }
    p.restore();
}

void DrawMouseMask(QPainter& p, const QRectF& area, const SkinContext& c) {
    Q_UNUSED(area);
    Q_UNUSED(c);
    const QPainterPath body = Body();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(RearLight(body));
    p.drawPath(Logo());
    p.drawRoundedRect(QRectF(198, 62, 4, 36), 2, 2);
    p.restore();
}

}  // namespace pexon::skinpack
