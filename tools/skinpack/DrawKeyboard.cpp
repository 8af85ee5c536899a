// The keyboard picture (keyimg.png, the size of rcKB): a plate with one cap per key exactly
// at the key's rectangle, where the program fills the key's light and hit-tests clicks.
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>

#include "KeyLegends.h"
#include "SkinDrawing.h"

namespace pexon::skinpack {
namespace {

// Colours of a cap: a darker skirt around a lighter top face.
struct CapShades {
    QColor skirt, faceTop, faceBottom, outline, legend;
};

CapShades CapShadesOf(const SkinShades& s) {
    return {s.raised.lighter(115), s.raisedOver.lighter(110), s.raised.lighter(125), QColor(6, 7, 9),
            WithAlpha(s.text, 215)};
}

// The largest size up to `preferred` at which the text fits the width, 6 pixels at least.
QFont FittingFont(const QString& text, int preferred, bool bold, qreal width) {
    for (int size = preferred; size > 6; --size) {
        const QFont font = SkinFont(size, bold);
        if (QFontMetricsF(font).horizontalAdvance(text) <= width) return font;
    }
    return SkinFont(6, bold);
}

void Legend(QPainter& p, const QRectF& face, const KeyCap& key, const CapShades& cap) {
    if (key.kind != 2) return;  // keys that start with a function of their own carry no print
    const KeyLegend legend = LegendOf(key.code);
    if (legend.main.isEmpty()) return;
    p.save();
    p.setPen(cap.legend);
    const QRectF inner = face.adjusted(3, 1, -2, -1);
    if (!legend.shifted.isEmpty()) {
        p.setFont(SkinFont(9, true));
        p.drawText(inner, Qt::AlignLeft | Qt::AlignTop, legend.shifted);
        p.drawText(inner, Qt::AlignLeft | Qt::AlignBottom, legend.main);
    } else if (legend.main.size() == 1) {
        p.setFont(SkinFont(11, true));
        p.drawText(inner, Qt::AlignLeft | Qt::AlignTop, legend.main);
    } else if (legend.main.contains(u' ') && QFontMetricsF(SkinFont(8)).horizontalAdvance(legend.main) > inner.width()) {
        // Two words that do not fit one line take two ("Caps / Lock").
        p.setFont(SkinFont(8));
        p.drawText(inner, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, legend.main);
    } else {
        const bool fkey = legend.main.at(0) == u'F' && legend.main.size() > 1 && legend.main.at(1).isDigit();
        p.setFont(FittingFont(legend.main, fkey ? 9 : 8, fkey, inner.width()));
        p.drawText(inner, Qt::AlignLeft | Qt::AlignTop, legend.main);
    }
    p.restore();
}

void Cap(QPainter& p, const KeyCap& key, const CapShades& cap) {
    if (!key.outline.empty()) {
        // The one key whose outline is not a rectangle.
        QPainterPath shape;
        shape.moveTo(key.outline.front());
        for (size_t i = 1; i < key.outline.size(); ++i) shape.lineTo(key.outline[i]);
        shape.closeSubpath();
        const QRectF bounds = shape.boundingRect();
        QLinearGradient face(bounds.topLeft(), bounds.bottomLeft());
        face.setColorAt(0, cap.faceTop);
        face.setColorAt(1, cap.faceBottom);
        p.save();
        p.setPen(QPen(cap.outline, 1));
        p.setBrush(face);
        p.drawPath(shape);
        p.restore();
        Legend(p, bounds.adjusted(2, 1, -2, -3), key, cap);
        return;
    }
    const QRectF r(key.rect);
    FillRounded(p, r, 4, cap.skirt, cap.skirt.darker(110), cap.outline);
    const QRectF face = r.adjusted(2.5, 1.5, -2.5, -3.5);
    FillRounded(p, face, 3, cap.faceTop, cap.faceBottom);
    Legend(p, face, key, cap);
}

bool Free(const QRect& r, const std::vector<KeyCap>& keys) {
    for (const KeyCap& key : keys)
        if (key.rect.intersects(r.adjusted(-2, -2, 2, 2))) return false;
    return true;
}

}  // namespace

void DrawKeyboardPicture(QPainter& p, const QRectF& area, const SkinContext& c) {
    const SkinShades& s = c.shades;
    // The plate: a dark tray with a lighter rim.
    FillRounded(p, area, 10, s.surface.lighter(125), s.deep, s.edge.lighter(110));
    // The tray the keys sit in stays darker than any cap, so every key reads as its own cell.
    FillRounded(p, area.adjusted(5, 5, -5, -5), 7, s.deep.darker(130), s.deep, QColor(0, 0, 0, 120));

    const CapShades cap = CapShadesOf(s);
    for (const KeyCap& key : c.catalogue.keys) Cap(p, key, cap);

    // The brand and the three lock lights, where the top-right corner has no keys.
    const QRect corner(int(area.width()) - 121, 11, 110, 26);
    if (Free(corner, c.catalogue.keys)) {
        DrawBrandMark(p, QRectF(corner.left() + 4, corner.top() + 7, 16, 12), s.accent);
        p.save();
        QFont font = SkinFont(10, true);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        p.setFont(font);
        p.setPen(s.muted);
        p.drawText(QRectF(corner.left() + 24, corner.top(), 46, corner.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("VEXA"));
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i) {
            p.setBrush(WithAlpha(s.accent, 90));
            p.drawEllipse(QPointF(corner.right() - 30 + i * 12, corner.center().y()), 2.2, 2.2);
        }
        p.restore();
    }
}

}  // namespace pexon::skinpack
