/*
 * Keeps one image per window between paints; Begin readies it for drawing and Blit copies the
 * dirty part onto the window.
 */
#include "ui/framework/PaintBuffer.h"

#include <QPainter>
#include <QWidget>

namespace pexon {

QImage& CPaintBuffer::Begin(const QSize& size, qreal devicePixelRatio, const QRegion& dirty) {
    const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
    // Compared in device pixels, e.g. 200x100 at ratio 1.5 is 300x150; a new image starts fully
    // transparent, so the per-rectangle clearing is skipped.
    if (m_image.size() != pixels || m_image.devicePixelRatio() != devicePixelRatio) {
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_image.setDevicePixelRatio(devicePixelRatio);
        m_image.fill(Qt::transparent);
        return m_image;
    }
    QPainter clear(&m_image);
    clear.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : dirty) {
        clear.fillRect(rect, Qt::transparent);
    }
    return m_image;
}

void CPaintBuffer::Blit(QWidget& window, const QRegion& dirty) const {
    QPainter screen(&window);
    screen.setClipRegion(dirty);
    screen.drawImage(QPoint(0, 0), m_image);
}

}  // namespace pexon
