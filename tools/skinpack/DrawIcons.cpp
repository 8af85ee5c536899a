// Icons, the logo, the community link, the mouse button numbers and the program icon.
// Small icons are line drawings in the text colour; the accent marks what is active.
#include <QLinearGradient>
#include <QPainterPath>
#include <QTransform>

#include <cmath>

#include "SkinDrawing.h"

namespace pexon::skinpack {
namespace {

// Builds the gear as one filled shape. Eight rounded teeth, each 0.36·outer wide, reach from outer
// inward to 0.5·outer and are rotated in 45° steps about the centre. The disc of radius 0.68·outer
// overlaps their bases, so winding fill plus simplified() merges everything into a single outline
// before the hole of radius 0.28·outer is cut out. For an 18×18 rect adjusted to 16×16: outer 8,
// teeth 2.88 wide, disc 5.44, hole 2.24.
void Gear(QPainter& p, const QRectF& r, const QColor& colour) {
    const QPointF mid = r.center();
    const qreal outer = std::min(r.width(), r.height()) / 2;
    QPainterPath gear;
    gear.setFillRule(Qt::WindingFill);
    for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        tooth.addRoundedRect(QRectF(-outer * 0.18, -outer, outer * 0.36, outer * 0.5), 0.8, 0.8);
        gear.addPath(QTransform().translate(mid.x(), mid.y()).rotate(i * 45.0).map(tooth));
    }
    gear.addEllipse(mid, outer * 0.68, outer * 0.68);
    QPainterPath hole;
    hole.addEllipse(mid, outer * 0.28, outer * 0.28);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(gear.simplified().subtracted(hole));
    p.restore();
}

// Leaves the pen and brush changed on the painter. Callers in this file draw inside their own
// save()/restore() so the state does not leak.
void Outline(QPainter& p, const QColor& colour, qreal width = 1.3) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

}  // namespace

// All points are fractions of r, so the mark stretches with r's aspect. The arms meet at the cut
// point (0.5, 0.58), and the bottom edge runs from 0.38 to 0.62.
void DrawBrandMark(QPainter& p, const QRectF& r, const QColor& colour) {
    // A "V" of two arms that meet at a cut point, the brand's mark.
    auto at = [&r](qreal x, qreal y) { return QPointF(r.left() + x * r.width(), r.top() + y * r.height()); };
    QPainterPath v;
    v.moveTo(at(0, 0));
    v.lineTo(at(0.3, 0));
    v.lineTo(at(0.5, 0.58));
    v.lineTo(at(0.7, 0));
    v.lineTo(at(1, 0));
    v.lineTo(at(0.62, 1));
    v.lineTo(at(0.38, 1));
    v.closeSubpath();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(v);
    // The light notch in the right arm.
    p.setBrush(WithAlpha(colour.lighter(150), 255));
    // Drawn after the V so it covers the top of the right arm, which spans x 0.7 to 1.
    QPainterPath notch;
    notch.moveTo(at(0.7, 0));
    notch.lineTo(at(1, 0));
    notch.lineTo(at(0.9, 0.26));
    notch.lineTo(at(0.6, 0.26));
    notch.closeSubpath();
    p.drawPath(notch);
    p.restore();
}

// Except for Settings and Info, the shapes use fixed coordinates that ignore area and fit an 18×18
// cell at the painter's origin. For example, the mouse body spans 4.5 to 13.5 by 1.5 to 16.5.
void DrawIcon(QPainter& p, const QRectF& area, const SkinContext& c, Icon icon) {
    const SkinShades& s = c.shades;
    const QRectF a = area;
    p.save();
    switch (icon) {
    case Icon::Settings:
        Gear(p, a.adjusted(1, 1, -1, -1), s.text);
        break;
    case Icon::Mouse:
        Outline(p, s.text);
        p.drawRoundedRect(QRectF(4.5, 1.5, 9, 15), 4.5, 4.5);
        p.drawLine(QPointF(9, 2), QPointF(9, 7));
        break;
    case Icon::Keyboard:
        Outline(p, s.text);
        p.drawRoundedRect(QRectF(1.5, 4.5, 15, 10), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(s.text);
        // A 2×5 grid of 1.4-pixel keys at a 2.4 pitch covers x 3.5 to 14.5, with a space bar
        // below.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 5; ++col) p.drawRect(QRectF(3.5 + col * 2.4, 6.5 + row * 2.5, 1.4, 1.4));
        p.drawRect(QRectF(5.5, 11.6, 7, 1.3));
        break;
    case Icon::Pad:
        Outline(p, s.text);
        p.drawRoundedRect(QRectF(1.5, 4.5, 15, 10), 2.5, 2.5);
        Outline(p, s.accent, 1.1);
        p.drawRoundedRect(QRectF(3.5, 6.5, 11, 6), 1.5, 1.5);
        break;
    case Icon::FolderOpen:
        DrawGlyph(p, QRectF(4, 4, 8, 8), Glyph::ChevronDown, s.text, 1.6);
        break;
    case Icon::FolderClosed:
        DrawGlyph(p, QRectF(4, 4, 8, 8), Glyph::ChevronRight, s.muted, 1.6);
        break;
    case Icon::KeyPress:
        DrawGlyph(p, QRectF(4, 3, 10, 12), Glyph::ArrowDown, s.accent, 1.8);
        break;
    case Icon::KeyRelease:
        DrawGlyph(p, QRectF(4, 3, 10, 12), Glyph::ArrowUp, s.text, 1.8);
        break;
    case Icon::Delay:
        Outline(p, s.muted, 1.4);
        p.drawEllipse(QPointF(9, 9), 6.5, 6.5);
        p.drawLine(QPointF(9, 9), QPointF(9, 5));
        p.drawLine(QPointF(9, 9), QPointF(12, 10.5));
        break;
    case Icon::Info: {
        const QPointF mid = a.center();
        // For an 18-pixel width, r = 7. The dot's centre sits 3.15 above the middle, and the stem
        // runs from 1.26 above to 3.5 below it.
        const qreal r = a.width() / 2 - 2;
        p.setPen(QPen(s.accent, 2.5));
        p.setBrush(s.accentDeep);
        p.drawEllipse(mid, r, r);
        p.setPen(Qt::NoPen);
        p.setBrush(s.text);
        p.drawEllipse(QPointF(mid.x(), mid.y() - r * 0.45), r * 0.13, r * 0.13);
        p.drawRoundedRect(QRectF(mid.x() - r * 0.1, mid.y() - r * 0.18, r * 0.2, r * 0.68), r * 0.08, r * 0.08);
        break;
    }
    case Icon::FireKey:
        // Three chevrons stacked upwards: a key fired again and again.
        for (int i = 0; i < 3; ++i)
            DrawGlyph(p, QRectF(1, 2 + i * 9, 10, 8), Glyph::ChevronDown,
                      WithAlpha(s.accent, 255 - i * 80), 1.8);
        break;
    }
    p.restore();
}

void DrawLogo(QPainter& p, const QRectF& area, const SkinContext& c) {
    const SkinShades& s = c.shades;
    DrawBrandMark(p, QRectF(area.left() + 6, area.top() + 7, 28, 21), s.accent);
    p.save();
    // The text starts at x 44, clear of the mark, which ends at 6 + 28 = 34.
    QFont font = SkinFont(20, true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(font);
    p.setPen(s.text);
    p.drawText(QRectF(area.left() + 44, area.top(), area.width() - 44, area.height()),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VEXA"));
    p.restore();
}

void DrawCommunityLink(QPainter& p, const QRectF& area, const SkinContext& c) {
    const SkinShades& s = c.shades;
    // Insetting 4 at top and bottom leaves 27 pixels of height on a 35-pixel area, which the 13.5
    // radius rounds into a pill.
    FillRounded(p, area.adjusted(0, 4, 0, -4), 13.5, WithAlpha(s.surface, 230), WithAlpha(s.base, 230),
                s.edge);
    // Two speech bubbles: the users' community.
    p.save();
    Outline(p, s.accent, 1.5);
    p.drawRoundedRect(QRectF(area.left() + 12, area.top() + 10, 15, 10), 3, 3);
    p.drawLine(QPointF(area.left() + 16, area.top() + 20), QPointF(area.left() + 15, area.top() + 24));
    // The second bubble overlaps the first and is drawn fainter, so it reads as behind it.
    Outline(p, WithAlpha(s.accent, 150), 1.5);
    p.drawRoundedRect(QRectF(area.left() + 20, area.top() + 15, 13, 9), 3, 3);
    p.restore();
    p.save();
    p.setFont(SkinFont(12, true));
    p.setPen(c.catalogue.palette.buttonText);
    // The text stops 6 pixels short of the right edge.
    p.drawText(QRectF(area.left() + 42, area.top(), area.width() - 48, area.height()),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Community"));
    p.restore();
}

void DrawNumberBadge(QPainter& p, const QRectF& area, const SkinContext& c, int number) {
    const SkinShades& s = c.shades;
    const QPointF mid = area.center();
    // Subtracting 1.5 keeps the 1.2-pixel pen inside the area. Two-digit numbers drop from size 12
    // to 10 to fit the circle.
    const qreal r = std::min(area.width(), area.height()) / 2 - 1.5;
    p.save();
    p.setPen(QPen(s.edge.lighter(130), 1.2));
    p.setBrush(s.surface);
    p.drawEllipse(mid, r, r);
    p.restore();
    DrawCentredText(p, area.adjusted(0, 0, 0, -0.5), QString::number(number),
                    SkinFont(number < 10 ? 12 : 10, true), s.text);
}

void DrawAppIcon(QPainter& p, const QRectF& area, const SkinContext& c) {
    const SkinShades& s = c.shades;
    // Every measure scales with w, so one drawing serves any icon size. For w = 256: margin 7.68,
    // corner 51.2, pen 6.4 and inset 3.2. For w = 16 the pen and inset stop at their floors of 1
    // and 0.5.
    const qreal w = area.width();
    const QRectF tile = area.adjusted(w * 0.03, w * 0.03, -w * 0.03, -w * 0.03);
    FillRounded(p, tile, w * 0.2, s.surface.lighter(130), s.deep);
    p.save();
    p.setPen(QPen(s.accent, std::max(1.0, w / 40)));
    p.setBrush(Qt::NoBrush);
    const qreal inset = std::max(0.5, w / 80);
    p.drawRoundedRect(tile.adjusted(inset, inset, -inset, -inset), w * 0.19, w * 0.19);
    p.restore();
    // The mark spans x 0.2w to 0.8w and y 0.27w to 0.73w, which centres it on the tile.
    DrawBrandMark(p, QRectF(area.left() + w * 0.2, area.top() + w * 0.27, w * 0.6, w * 0.46), s.accent);
}

}  // namespace pexon::skinpack
