/*
 * Shows a picture laid over its background and tints the pixels a mask marks, to preview lighting.
 * SetPicture composites the images. LoadMask records each pixel of non-zero mask alpha as a
 * LitPixel with its offset, position, group and alpha. TintWith rewrites those pixels in m_shown
 * from the untouched m_normal, using either group colours or a colour for each position. A timer
 * runs only while the picture is visible and has a non-zero interval; each tick calls
 * OnPreviewStep and repaints only the lit rectangle.
 */
#include "ui/pages/LightPicture.h"

#include "app/Log.h"
#include "platform/Text.h"
#include "preview/PreviewColor.h"
#include "ui/controls/Skin.h"
#include "ui/main/MessageBoxes.h"

#include <QPainter>

#include <algorithm>
#include <string>

namespace pexon {
namespace {

ColorRef ColorOf(QRgb p) { return MakeRgb(std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p))); }

QRgb RgbOf(ColorRef c, int nAlpha) { return qRgba(RedOf(c), GreenOf(c), BlueOf(c), nAlpha); }

}  // namespace

CLightPicture::CLightPicture(QWidget* pParent) : CVxWnd(pParent) {
    SetDragByBackground(true);
}

QImage CLightPicture::Composite(const QImage& background, const QImage& picture) {
    // The result has the picture's size: a larger background is clipped, and with a null one the
    // area under the picture stays transparent.
    QImage out(picture.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter dc(&out);
    if (!background.isNull()) dc.drawImage(QPoint(0, 0), background);
    dc.drawImage(QPoint(0, 0), picture);
    return out;
}

bool CLightPicture::SetPicture(QPoint at, const QImage& background, const QImage& picture,
                               std::u16string_view maskFile) {
    m_normal = picture.isNull() ? QImage() : Composite(background, picture);
    m_shown = m_normal;
    m_lit.clear();
    m_litRegion = QRegion();
    // Over a background that fills it the picture is opaque: its paint need not have the
    // main window's background drawn under it first.
    m_bOpaque = !m_normal.isNull() && m_normal.convertToFormat(QImage::Format_RGB32).convertToFormat(
                                          QImage::Format_ARGB32_Premultiplied) == m_normal;
    // m_bOpaque is true only when every pixel has full alpha, since dropping alpha and restoring
    // it leaves the image unchanged only then. The attribute tells Qt that the widget paints all
    // of itself.
    setAttribute(Qt::WA_OpaquePaintEvent, m_bOpaque);
    setGeometry(QRect(at, m_normal.size()));
    // A null picture skips the mask and succeeds; otherwise the result is LoadMask's.
    return m_normal.isNull() || LoadMask(maskFile);
}

bool CLightPicture::LoadMask(std::u16string_view maskFile) {
    // The messages name the mask by its file name without the extension ("ms_mk").
    const std::u16string stem(maskFile.substr(0, maskFile.rfind(u'.')));
    const QImage mask = CSkin::ImageFile(CSkin::Instance().Path(maskFile));
    if (mask.isNull()) {
        // The picture works on without the lighting preview.
        ShowMsg(this, stem + u" is not exist");
        return true;
    }
    if (mask.size() != m_normal.size()) {
        ShowMsg(this, u"the size of " + stem + u" is not equals m_imgNormal");
        LogWrite("%s is %dx%d, the picture %dx%d: the program closes", Utf16ToUtf8(maskFile).c_str(), mask.width(),
                 mask.height(), m_normal.width(), m_normal.height());
        // The top-level window is asked to close only if it is another CVxWnd; the posted WM_CLOSE
        // arrives later.
        if (QWidget* pTop = window(); pTop && pTop != this) {
            if (auto* pTopWnd = qobject_cast<CVxWnd*>(pTop)) pTopWnd->PostMessage(WM_CLOSE);
        }
        return false;
    }
    const QImage alpha = mask.convertToFormat(QImage::Format_ARGB32);
    QRect bounds;
    for (int y = 0; y < alpha.height(); ++y) {
        const QRgb* pLine = reinterpret_cast<const QRgb*>(alpha.constScanLine(y));
        for (int x = 0; x < alpha.width(); ++x) {
            const int a = qAlpha(pLine[x]);
            if (a == 0) continue;
            // offset is y × width + x: in a mask 100 pixels wide, pixel (3, 2) has offset 203.
            // group starts at -1, which TintByGroup colours with 0.
            m_lit.push_back({std::uint32_t(y) * std::uint32_t(alpha.width()) + std::uint32_t(x), std::int16_t(x),
                             std::int16_t(y), -1, std::uint8_t(a)});
            // The lit region is the bounding rectangle of all lit pixels, so unlit pixels inside
            // it are repainted too.
            bounds |= QRect(x, y, 1, 1);
        }
    }
    m_litRegion = QRegion(bounds);
    return true;
}

void CLightPicture::GroupLitPixels(const std::function<int(int x, int y)>& group) {
    for (LitPixel& pixel : m_lit) pixel.group = group(pixel.x, pixel.y);
}

template <typename ColourOf>
void CLightPicture::TintWith(const ColourOf& colourOf) {
    if (m_lit.empty() || m_normal.isNull()) return;
    // After an assignment m_shown shares m_normal's pixels; copying first keeps m_normal untinted
    // for the next tint.
    if (m_shown.constBits() == m_normal.constBits()) m_shown = m_normal.copy();
    // Both images are 32-bit and as wide as the mask: a pixel's offset is its place in either.
    const QRgb* pNormal = reinterpret_cast<const QRgb*>(m_normal.constBits());
    QRgb* pShown = reinterpret_cast<QRgb*>(m_shown.bits());
    for (const LitPixel& pixel : m_lit) {
        const QRgb p = pNormal[pixel.offset];
        // The mask's alpha weights the blend, and the picture's own alpha is kept.
        pShown[pixel.offset] = RgbOf(BlendPixel(colourOf(pixel), ColorOf(p), pixel.a), qAlpha(p));
    }
}

void CLightPicture::TintByGroup(std::span<const ColorRef> colourOfGroup) {
    const std::size_t nGroups = colourOfGroup.size();
    TintWith([colourOfGroup, nGroups](const LitPixel& pixel) {
        // A pixel outside every group, or in a group past the end of the span, gets colour 0.
        return pixel.group >= 0 && std::size_t(pixel.group) < nGroups ? colourOfGroup[std::size_t(pixel.group)] : 0;
    });
}

// Sharing m_normal again drops all tint; the next TintWith copies the image before writing.
void CLightPicture::Untint() { m_shown = m_normal; }

void CLightPicture::SetPreviewColours(PreviewColours colourAt) {
    if (!colourAt) {
        Untint();
    } else {
        TintWith([&colourAt](const LitPixel& pixel) { return colourAt(pixel.x, pixel.y); });
    }
    update();
}

QRgb CLightPicture::Blend(ColorRef c, QRgb p, std::uint8_t a) {
    const ColorRef blended = BlendPixel(c, ColorOf(p), a);
    return qRgb(RedOf(blended), GreenOf(blended), BlueOf(blended));
}

// ---- the animation ----------------------------------------------------------------------------

void CLightPicture::StepPreview() {
    // A modal window of the main window disables it, and with it this picture.
    if (m_bModalOpen || !isEnabled()) return;
    OnPreviewStep();
    // m_nSteps counts only the steps actually taken.
    ++m_nSteps;
    update(m_litRegion);
}

void CLightPicture::RunPreviewTimer(int nIntervalMs) {
    KillTimer(kLightPreviewTimer);
    m_bTimer = false;
    // A negative interval becomes 0, and for 0 StartTimer starts nothing, so the animation stops.
    m_nIntervalMs = std::max(nIntervalMs, 0);
    if (isVisible()) StartTimer();
}

void CLightPicture::StartTimer() {
    // m_bTimer holds SetTimer's result, so a failed start is tried again at the next show.
    if (m_nIntervalMs > 0 && !m_bTimer) m_bTimer = SetTimer(kLightPreviewTimer, std::uint32_t(m_nIntervalMs));
}

void CLightPicture::showEvent(QShowEvent* pEvent) {
    CVxWnd::showEvent(pEvent);
    StartTimer();  // resumes where the animation stood
}

void CLightPicture::hideEvent(QHideEvent* pEvent) {
    // Hidden (the main window went to the tray or the family is not shown): no steps, no
    // wake-ups.
    if (m_bTimer) KillTimer(kLightPreviewTimer);
    m_bTimer = false;
    CVxWnd::hideEvent(pEvent);
}

std::intptr_t CLightPicture::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    if (msg == WM_TIMER && wParam == kLightPreviewTimer) {
        // A timer message that arrives after hiding does not step the animation.
        if (isVisible()) StepPreview();
        return 0;
    }
    return CVxWnd::WindowProc(msg, wParam, lParam);
}

void CLightPicture::OnPaint(QPainter& dc) {
    if (m_shown.isNull()) return;
    // Opaque: copied over what was there, without blending.
    if (m_bOpaque) dc.setCompositionMode(QPainter::CompositionMode_Source);
    dc.drawImage(QPoint(0, 0), m_shown);
}

}  // namespace pexon
