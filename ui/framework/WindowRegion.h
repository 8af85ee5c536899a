// The shape of a window cut from its skin image: the image is laid on an opaque background
// of the key colour, and every pixel whose red, green and blue each lie within the
// tolerance of the key colour's is left out. The kept pixels, in runs row by row, are the
// window.
#pragma once

#include "platform/Types.h"

#include <QImage>
#include <QRegion>

namespace pexon {

QRegion RegionFromImage(const QImage& image, ColorRef keyColour, int nTolerance);

}  // namespace pexon
