#include "preview/PreviewColor.h"

#include <algorithm>
#include <chrono>

namespace pexon {

namespace {

int Channel(ColorRef c, int shift) { return int((c >> shift) & 0xFF); }

ColorRef FromChannels(int r, int g, int b) {
    return ColorRef(r & 0xFF) | (ColorRef(g & 0xFF) << 8) | (ColorRef(b & 0xFF) << 16);
}

// a + (b − a)/n·k for one channel: the quotient is rounded to single precision first, then
// the sum truncated toward zero. The product is held inside int range before the cast.
int BlendChannel(int a, int b, int n, float k) {
    const float q = float(b - a) / float(n);
    const float v = std::clamp(float(a) + q * k, -1.0e9f, 1.0e9f);
    return int(v);
}

}  // namespace

ColorRef ScaleColor(ColorRef c, int f) {
    const int nFactor = std::max(f, 0);
    auto scale = [nFactor](int nChannel) { return std::min(nChannel * nFactor / 10, 255); };
    return FromChannels(scale(Channel(c, 0)), scale(Channel(c, 8)), scale(Channel(c, 16)));
}

ColorRef BlendColor(ColorRef a, ColorRef b, int n, int k) {
    if (n < 1) return a & 0xFFFFFF;
    const float fK = float(k);
    return FromChannels(BlendChannel(Channel(a, 0), Channel(b, 0), n, fK),
                        BlendChannel(Channel(a, 8), Channel(b, 8), n, fK),
                        BlendChannel(Channel(a, 16), Channel(b, 16), n, fK));
}

ColorRef GradientColor(std::span<const ColorRef> list, int total, int p) {
    if (list.empty()) return 0;
    const int m = int(list.size());
    if (m == 1 || total <= 0 || p <= 0) return list.front() & 0xFFFFFF;
    if (p >= total) return list.back() & 0xFFFFFF;
    const float seg = float(total) / float(m - 1);
    const float fP = float(p);
    const float fI = fP / seg;
    // Past the last segment (p beyond total): the last colour, never an entry past the list.
    if (fI >= float(m - 1)) return list.back() & 0xFFFFFF;
    const int i = int(fI);
    const int rem = int(fP - float(i) * seg);
    const int w = int(seg);
    if (w < 1) return list[std::size_t(i)] & 0xFFFFFF;  // shorter than one step per segment
    return BlendColor(list[std::size_t(i)], list[std::size_t(i) + 1], w, rem);
}

ColorRef BlendPixel(ColorRef c, ColorRef p, std::uint8_t a) {
    // Exact in integers: (c·a + p·(255 − a)) / 255 is the truncated c·a/255 + p·(1 − a/255).
    const int nA = a, nRest = 255 - a;
    auto mix = [nA, nRest](int nColour, int nPixel) { return (nColour * nA + nPixel * nRest) / 255; };
    return FromChannels(mix(Channel(c, 0), Channel(p, 0)), mix(Channel(c, 8), Channel(p, 8)),
                        mix(Channel(c, 16), Channel(p, 16)));
}

ColorRef CPreviewRandom::Pick(std::span<const ColorRef> list) {
    if (list.empty()) return 0;
    return list[Next() % list.size()];
}

ColorRef CPreviewRandom::PickOther(std::span<const ColorRef> list, ColorRef previous) {
    if (std::none_of(list.begin(), list.end(), [previous](ColorRef c) { return c != previous; })) return previous;
    // Redraw while the pick repeats; a source that keeps repeating gets the next entry that
    // differs after its last pick, so a step never hangs on a bad source.
    std::size_t i = 0;
    for (int nTry = 0; nTry < 64; ++nTry) {
        i = Next() % list.size();
        if (list[i] != previous) return list[i];
    }
    while (list[i] == previous) i = (i + 1) % list.size();
    return list[i];
}

CClockRandom::CClockRandom()
    : m_engine(std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count() ^
                             std::chrono::system_clock::now().time_since_epoch().count())) {}

}  // namespace pexon
