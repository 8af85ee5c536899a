/*
 * Builds a window region from an image by leaving out the pixels near a key colour, adding the
 * kept pixels row by row as one-pixel-high rectangles.
 */
#include "ui/framework/WindowRegion.h"

#include <QPainter>

#include <cstdlib>
#include <vector>

namespace pexon {

QRegion RegionFromImage(const QImage& image, ColorRef keyColour, int nTolerance) {
    if (image.isNull()) {
        return {};
    }
    const QColor key(RedOf(keyColour), GreenOf(keyColour), BlueOf(keyColour));
    // Painting the image over a fill of the key colour turns fully transparent pixels into the
    // key, so they are left out too.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(key);
    {
        QPainter painter(&flat);
        painter.drawImage(QPoint(0, 0), image);
    }

    const auto near = [&](int nValue, int nKey) { return std::abs(nValue - nKey) <= nTolerance; };
    std::vector<QRect> runs;
    for (int y = 0; y < flat.height(); ++y) {
        const auto* pRow = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
        int nRunStart = -1;
        // x runs one past the last pixel so that a run reaching the right edge is closed: with
        // width 4 and x 2 and 3 kept, the rectangle is (2, y, 2, 1).
        for (int x = 0; x <= flat.width(); ++x) {
            bool bKept = false;
            if (x < flat.width()) {
                const QRgb pixel = pRow[x];
                // With key (255,0,255) and tolerance 8, pixel (250,4,255) is left out, while
                // (240,4,255) is kept. With a negative tolerance every pixel is kept.
                bKept = !(near(qRed(pixel), key.red()) && near(qGreen(pixel), key.green()) &&
                          near(qBlue(pixel), key.blue()));
            }
            if (bKept && nRunStart < 0) {
                nRunStart = x;
            } else if (!bKept && nRunStart >= 0) {
                runs.emplace_back(nRunStart, y, x - nRunStart, 1);
                nRunStart = -1;
            }
        }
    }
    QRegion region;
    if (!runs.empty()) {
        // Runs come row by row and left to right, the banded order a region is made of.
        region.setRects(runs.data(), int(runs.size()));
    }
    return region;
}

}  // namespace pexon
