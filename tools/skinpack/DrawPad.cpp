// The mouse pad picture and its lighting mask. The light border follows the catalogue's
// four bands (ptEft1, ptEft2, EftGridW), which the program cuts into its chain of light
// cells; pd_mk.skn's alpha is exactly those bands.
#include <QLinearGradient>
#include <QPainterPath>

#include "SkinDrawing.h"

namespace pexon::skinpack {
namespace {

QPainterPath Bands(const SkinCatalogue& catalogue) {
    QPainterPath bands;
    bands.setFillRule(Qt::WindingFill);
    for (const QRect& band : catalogue.PadBands()) bands.addRect(QRectF(band));
    return bands.simplified();
}

}  // namespace

void DrawPadPicture(QPainter& p, const QRectF& area, const SkinContext& c) {
    const SkinShades& s = c.shades;
    const QRectF pad = area.adjusted(0.5, 0.5, -0.5, -0.5);
    FillRounded(p, pad, 18, s.surface.lighter(115), s.deep, QColor(6, 7, 9));

    // The cloth's fine weave, faint enough to stay a texture.
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(pad.adjusted(2, 2, -2, -2), 16, 16);
    p.setClipPath(clip);
    p.setPen(QPen(QColor(255, 255, 255, 7), 1));
    for (int x = -int(area.height()); x < int(area.width()); x += 4)
        p.drawLine(QPointF(x, area.bottom()), QPointF(x + area.height(), area.top()));
    p.restore();

    // The stitched edge.
    p.save();
    p.setPen(QPen(WithAlpha(s.edge, 200), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(pad.adjusted(4, 4, -4, -4), 14, 14);
    p.restore();

    // The light border, unlit: a frosted strip.
    const QPainterPath strip = Bands(c.catalogue);
    p.save();
    p.setPen(QPen(QColor(6, 7, 9), 1));
    p.setBrush(Mix(s.raised, s.text, 0.2));
    p.drawPath(strip);
    p.restore();

    // The brand in the lower right of the cloth, inside the border.
    const QRectF inner(QPointF(c.catalogue.eft1), QPointF(c.catalogue.eft2));
    const QRectF brand(inner.right() - 96, inner.bottom() - 34, 84, 22);
    DrawBrandMark(p, QRectF(brand.left(), brand.top() + 5, 16, 12), WithAlpha(s.accent, 170));
    p.save();
    QFont font = SkinFont(12, true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(font);
    p.setPen(WithAlpha(s.text, 90));
    p.drawText(brand.adjusted(22, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VEXA"));
    p.restore();
}

void DrawPadMask(QPainter& p, const QRectF& area, const SkinContext& c) {
    Q_UNUSED(area);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(Bands(c.catalogue));
    p.restore();
}

}  // namespace pexon::skinpack
