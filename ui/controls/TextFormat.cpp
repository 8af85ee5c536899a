/*
 * Converts the program's DT_ layout flags into Qt alignment flags and draws a UTF-16 text with
 * them through the caller's painter, leaving the painter's state as it found it.
 */
#include "ui/controls/TextFormat.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

namespace pexon {

void DrawTextFormatted(QPainter& dc, std::u16string_view text, const QRect& rc,
                       std::uint32_t nFormat) {
    QString str = QString::fromUtf16(text.data(), qsizetype(text.size()));
    const bool bSingle = (nFormat & DT_SINGLELINE) != 0;
    int flags = 0;
    // Centre wins over right when both are set; neither of them gives left.
    if (nFormat & DT_CENTER) {
        flags |= Qt::AlignHCenter;
    } else if (nFormat & DT_RIGHT) {
        flags |= Qt::AlignRight;
    } else {
        flags |= Qt::AlignLeft;
    }
    if (bSingle) {
        if (nFormat & DT_VCENTER) {
            flags |= Qt::AlignVCenter;
        } else if (nFormat & DT_BOTTOM) {
            flags |= Qt::AlignBottom;
        } else {
            flags |= Qt::AlignTop;
        }
        flags |= Qt::TextSingleLine;
        if (nFormat & DT_END_ELLIPSIS) {
            str = QFontMetrics(dc.font()).elidedText(str, Qt::ElideRight, rc.width());
        }
    } else {
        // Multi-line text always starts at the top; the vertical flags are ignored here.
        flags |= Qt::AlignTop;
        if (nFormat & DT_WORDBREAK) {
            flags |= Qt::TextWordWrap;
        }
    }
    // Save and restore keep the clip out of the caller's later drawing; IntersectClip narrows any
    // clip already set.
    dc.save();
    if (!(nFormat & DT_NOCLIP)) {
        dc.setClipRect(rc, Qt::IntersectClip);
    }
    dc.drawText(rc, flags, str);
    dc.restore();
}

}  // namespace pexon
