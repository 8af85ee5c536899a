// The legend printed on a key cap, from the key's virtual-key code.
#pragma once

#include <QString>

namespace pexon::skinpack {

struct KeyLegend {
    QString main;     // the key's own legend
    QString shifted;  // the shifted character printed above it, or empty
};

// Unknown codes get no legend (an empty main text).
KeyLegend LegendOf(unsigned virtualKey);

}  // namespace pexon::skinpack
