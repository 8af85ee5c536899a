// Double-buffered painting: a window draws each paint into one image of its size (32-bit
// ARGB, premultiplied alpha, as the skins are drawn) and the image reaches the screen in
// one copy, so nothing flickers while a window is built up from many images.
#pragma once

#include <QImage>
#include <QRegion>
#include <QSize>

class QPainter;
class QWidget;

namespace pexon {

class CPaintBuffer {
public:
    // The image for the next paint, cleared to transparent where the paint will draw; it is
    // kept between paints and made anew only when the window's size changes.
    QImage& Begin(const QSize& size, qreal devicePixelRatio, const QRegion& dirty);
    // One copy of the dirty part onto the window.
    void Blit(QWidget& window, const QRegion& dirty) const;

    const QImage& Image() const { return m_image; }

private:
    QImage m_image;
};

}  // namespace pexon
