// Window backgrounds and the skinned menus' item bitmaps. The windows are drawn square and
// opaque (the program cuts no region from them), except the notice, whose corners the
// program cuts away where they show the colour key 0x222020.
#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

#include "SkinDrawing.h"

namespace pexon::skinpack {
namespace {

// A hairline in the accent colour that fades out towards its ends.
void AccentHairline(QPainter& p, qreal x1, qreal x2, qreal y, const QColor& accent, int alpha) {
    QLinearGradient line(QPointF(x1, y), QPointF(x2, y));
    line.setColorAt(0, WithAlpha(accent, 0));
    line.setColorAt(0.25, WithAlpha(accent, alpha));
    line.setColorAt(0.6, WithAlpha(accent, alpha / 2));
    line.setColorAt(1, WithAlpha(accent, 0));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(line);
    p.drawRect(QRectF(x1, y, x2 - x1, 1));
    p.restore();
}

void Panel(QPainter& p, const QRectF& r, const SkinShades& s) {
    FillRounded(p, r, 8, WithAlpha(s.surface, 170), WithAlpha(s.base, 170), WithAlpha(s.edge, 150));
}

void Footer(QPainter& p, const QRectF& area, const SkinShades& s, qreal height) {
    const QRectF footer(area.left() + 1, area.bottom() - height, area.width() - 2, height - 1);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(WithAlpha(s.deep, 200));
    p.drawRect(footer);
    p.setBrush(WithAlpha(s.edge, 160));
    p.drawRect(QRectF(footer.left(), footer.top(), footer.width(), 1));
    p.restore();
}

}  // namespace

void DrawDialogFrame(QPainter& p, const QRectF& area, const SkinContext& c, qreal titleHeight) {
    const SkinShades& s = c.shades;
    QLinearGradient body(area.topLeft(), area.bottomLeft());
    body.setColorAt(0, s.base);
    body.setColorAt(1, s.deep);
    p.fillRect(area, body);
    QLinearGradient title(area.topLeft(), QPointF(area.left(), area.top() + titleHeight));
    title.setColorAt(0, s.surface.lighter(108));
    title.setColorAt(1, s.base);
    p.fillRect(QRectF(area.left(), area.top(), area.width(), titleHeight), title);
    AccentHairline(p, area.left(), area.right(), area.top() + titleHeight - 1, s.accent, 170);
    p.save();
    p.setPen(QPen(s.edge, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    p.restore();
}

void DrawMainBackground(QPainter& p, const QRectF& area, const SkinContext& c) {
    const SkinShades& s = c.shades;
    DrawDialogFrame(p, area, c, 28);

    // The stage where the device pictures stand: a soft accent light and a faint dot grid.
    const QPointF stage(625, 300);
    QRadialGradient light(stage, 360);
    light.setColorAt(0, WithAlpha(s.accent, 26));
    light.setColorAt(0.6, WithAlpha(s.accent, 8));
    light.setColorAt(1, WithAlpha(s.accent, 0));
    p.fillRect(area.adjusted(1, 28, -1, -1), light);
    p.save();
    p.setPen(Qt::NoPen);
    for (int y = 48; y < 600; y += 16) {
        for (int x = 298; x < 724; x += 16) {
            const qreal d = std::hypot(x - stage.x(), (y - stage.y()) * 1.3) / 340.0;
            const int alpha = int(std::lround(22 * std::max(0.0, 1.0 - d)));
            if (alpha == 0) continue;
            p.setBrush(WithAlpha(s.text, alpha));
            p.drawEllipse(QPointF(x, y), 0.9, 0.9);
        }
    }
    p.restore();

    // The left column (pages, profiles, device list). The right column stays open: the
    // keyboard and pad pictures reach into it when their family is shown.
    Panel(p, QRectF(18, 30, 264, 578), s);

    // The brand name in the title bar, where the home-page button lies (16,8 .. 196,28).
    DrawBrandMark(p, QRectF(16, 9, 22, 18), s.accent);
    p.save();
    QFont brand = SkinFont(15, true);
    brand.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
    p.setFont(brand);
    p.setPen(s.text);
    p.drawText(QRectF(44, 8, 80, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VEXA"));
    QFont product = SkinFont(11);
    product.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(product);
    p.setPen(s.muted);
    p.drawText(QRectF(112, 8, 84, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("PEXON"));
    p.restore();
}

void DrawMacroBackground(QPainter& p, const QRectF& area, const SkinContext& c) {
    DrawDialogFrame(p, area, c, 22);
    // The options column right of the two lists.
    const qreal left = c.catalogue.macroOptionsX - 20;
    Panel(p, QRectF(left, 40, area.right() - 20 - left, 320), c.shades);
}

void DrawMessageBackground(QPainter& p, const QRectF& area, const SkinContext& c) {
    DrawDialogFrame(p, area, c, 38);
    Footer(p, area, c.shades, 52);
}

void DrawPickerBackground(QPainter& p, const QRectF& area, const SkinContext& c) {
    DrawDialogFrame(p, area, c, 46);
    Footer(p, area, c.shades, 52);
}

void DrawNoticeBackground(QPainter& p, const QRectF& area, const SkinContext& c) {
    const SkinShades& s = c.shades;
    const QRectF body = area.adjusted(2, 2, -2, -2);
    FillRounded(p, body, 20, s.surface.lighter(110), s.deep, WithAlpha(s.accent, 210));
    p.save();
    p.setPen(QPen(WithAlpha(s.accent, 60), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(body.adjusted(3.5, 3.5, -3.5, -3.5), 17, 17);
    p.restore();
    AccentHairline(p, body.left() + 20, body.right() - 20, body.top() + 50, s.accent, 120);
}

void DrawMenuItem(QPainter& p, const QRectF& area, const SkinContext& c, bool subMenu, bool over) {
    const SkinShades& s = c.shades;
    // The menu library paints on the menu colour 0x323232, so the items stay close to it.
    const QColor rest = subMenu ? QColor(44, 46, 52) : QColor(50, 52, 58);
    QLinearGradient fill(area.topLeft(), area.bottomLeft());
    if (over) {
        fill.setColorAt(0, Mix(s.accentDeep, s.accent, 0.25));
        fill.setColorAt(1, s.accentDeep);
    } else {
        fill.setColorAt(0, rest.lighter(106));
        fill.setColorAt(1, rest.darker(106));
    }
    p.fillRect(area, fill);
    p.fillRect(QRectF(area.left(), area.bottom() - 1, area.width(), 1), rest.darker(135));
    if (over) p.fillRect(QRectF(area.left(), area.top(), 3, area.height()), s.accent);
    if (subMenu && !over) p.fillRect(QRectF(area.left() + 6, area.top() + 6, 1, area.height() - 12), s.edge);
}

}  // namespace pexon::skinpack
