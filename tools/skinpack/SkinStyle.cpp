/*
 * Turns the catalogue's palette into the shade set the pictures paint with, and supplies the
 * helpers they share. The helpers that change pen, brush or font save and restore the painter, so
 * a caller's painter state is the same after the call.
 */
#include "SkinStyle.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace pexon::skinpack {
namespace {

// Shifts each RGB channel by the same amount, clamped to 0..255, and keeps the alpha. With the
// default frame (48,52,60), +40 gives edgeOver (88,92,100).
QColor Lift(const QColor& c, int amount) {
    return QColor(std::clamp(c.red() + amount, 0, 255), std::clamp(c.green() + amount, 0, 255),
                  std::clamp(c.blue() + amount, 0, 255), c.alpha());
}

}  // namespace

// Every shade except alert follows the palette. For example, raised is Mix(window, frame, 0.45):
// with the defaults, red is 18 + 30 * 0.45 = 31.5, which rounds to 32, so raised is (32,34,40).
SkinShades::SkinShades(const SkinPalette& palette)
    : base(palette.window),
      deep(Lift(palette.window, -8)),
      surface(Lift(palette.window, 8)),
      raised(Mix(palette.window, palette.frame, 0.45)),
      raisedOver(Mix(palette.window, palette.frame, 0.85)),
      edge(palette.frame),
      edgeOver(Lift(palette.frame, 40)),
      text(palette.text),
      muted(Mix(palette.window, palette.buttonText, 0.55)),
      accent(palette.accent),
      accentDeep(Mix(palette.window, palette.listItem, 0.55)),
      alert(200, 64, 72) {}

QColor Mix(const QColor& a, const QColor& b, double t) {
    // lround rounds halves away from zero, so 31.5 becomes 32 rather than being truncated to 31.
    auto lerp = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

QColor WithAlpha(const QColor& c, int alpha) {
    QColor out = c;
    out.setAlpha(alpha);
    return out;
}

// A pixel size, unlike a point size, does not depend on the resolution of the image being painted.
QFont SkinFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void FillRounded(QPainter& p, const QRectF& r, qreal radius, const QColor& top,
                 const QColor& bottom, const QColor& outline) {
    // The gradient runs from the rectangle's top edge to its bottom edge, so the colour changes
    // only vertically.
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.save();
    // The default outline, Qt::transparent, has alpha 0 and selects the branch without an outline.
    if (outline.alpha() > 0) {
        p.setPen(QPen(outline, 1));
        p.setBrush(fill);
        // A one-pixel pen is centred on the path, so insetting by half a pixel keeps the stroke
        // inside r and on whole pixels.
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(r, radius, radius);
    }
    p.restore();
}

void DrawCentredText(QPainter& p, const QRectF& r, const QString& text, const QFont& font,
                     const QColor& colour) {
    p.save();
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
    p.restore();
}

void DrawGlyph(QPainter& p, const QRectF& r, Glyph glyph, const QColor& colour, qreal width) {
    p.save();
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF c = r.center();
    // Half the shorter side, so the glyph stays within a square centred in r. A 16x10 rectangle
    // gives h = 5.
    const qreal h = std::min(r.width(), r.height()) / 2;
    QPainterPath path;
    // Adds an open V from back1 to the tip to back2. It is stroked, not filled, because the brush
    // is NoBrush.
    auto arrowHead = [&](QPointF tip, QPointF back1, QPointF back2) {
        path.moveTo(back1);
        path.lineTo(tip);
        path.lineTo(back2);
    };
    switch (glyph) {
    case Glyph::Plus:
        path.moveTo(c.x() - h, c.y()); path.lineTo(c.x() + h, c.y());
        path.moveTo(c.x(), c.y() - h); path.lineTo(c.x(), c.y() + h);
        break;
    case Glyph::Minus:
    case Glyph::Dash:
        path.moveTo(c.x() - h, c.y()); path.lineTo(c.x() + h, c.y());
        break;
    case Glyph::More:
        // The dots are filled circles painted directly. The path stays empty here, so the drawPath
        // at the end adds nothing.
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        for (int i = -1; i <= 1; ++i) p.drawEllipse(QPointF(c.x() + i * h * 0.8, c.y()), width * 0.85, width * 0.85);
        break;
    case Glyph::Cross:
        path.moveTo(c.x() - h, c.y() - h); path.lineTo(c.x() + h, c.y() + h);
        path.moveTo(c.x() + h, c.y() - h); path.lineTo(c.x() - h, c.y() + h);
        break;
    case Glyph::ChevronDown:
        arrowHead({c.x(), c.y() + h * 0.5}, {c.x() - h, c.y() - h * 0.5}, {c.x() + h, c.y() - h * 0.5});
        break;
    case Glyph::ChevronRight:
        arrowHead({c.x() + h * 0.5, c.y()}, {c.x() - h * 0.5, c.y() - h}, {c.x() - h * 0.5, c.y() + h});
        break;
    case Glyph::ArrowUp:
        path.moveTo(c.x(), c.y() + h); path.lineTo(c.x(), c.y() - h);
        arrowHead({c.x(), c.y() - h}, {c.x() - h * 0.7, c.y() - h * 0.3}, {c.x() + h * 0.7, c.y() - h * 0.3});
        break;
    case Glyph::ArrowDown:
        path.moveTo(c.x(), c.y() - h); path.lineTo(c.x(), c.y() + h);
        arrowHead({c.x(), c.y() + h}, {c.x() - h * 0.7, c.y() + h * 0.3}, {c.x() + h * 0.7, c.y() + h * 0.3});
        break;
    case Glyph::ArrowLeft:
        path.moveTo(c.x() + h, c.y()); path.lineTo(c.x() - h, c.y());
        arrowHead({c.x() - h, c.y()}, {c.x() - h * 0.3, c.y() - h * 0.7}, {c.x() - h * 0.3, c.y() + h * 0.7});
        break;
    case Glyph::ArrowRight:
        path.moveTo(c.x() - h, c.y()); path.lineTo(c.x() + h, c.y());
        arrowHead({c.x() + h, c.y()}, {c.x() + h * 0.3, c.y() - h * 0.7}, {c.x() + h * 0.3, c.y() + h * 0.7});
        break;
    case Glyph::Clockwise:
    case Glyph::Anticlockwise: {
        const bool cw = glyph == Glyph::Clockwise;
        const QRectF ring(c.x() - h * 0.8, c.y() - h * 0.8, h * 1.6, h * 1.6);
        // An open ring with the arrow head at the gap's end, turning the right way.
        path.arcMoveTo(ring, 120);
        path.arcTo(ring, 120, cw ? -300 : 300);
        const QPointF end = path.currentPosition();
        // The head points along the arc's last stretch.
        QPointF dir = end - path.pointAtPercent(0.9);
        dir /= std::hypot(dir.x(), dir.y());
        const QPointF side(-dir.y(), dir.x());
        const qreal s = h * 0.5;
        // The tip sits 0.2s past the arc's end, and each arm reaches back by s and sideways by
        // 0.8s, where s is half of h.
        arrowHead(end + dir * s * 0.2, end - dir * s + side * s * 0.8, end - dir * s - side * s * 0.8);
        break;
    }
    }
    p.drawPath(path);
    p.restore();
}

}  // namespace pexon::skinpack
