#include "ui/pages/LightPicture.h"

#include "app/Log.h"
#include "platform/Text.h"
#include "ui/controls/Skin.h"
#include "ui/main/MessageBoxes.h"

#include <QPainter>

#include <string>

namespace pexon {

CLightPicture::CLightPicture(QWidget* pParent) : CVxWnd(pParent) {
    SetDragByBackground(true);
}

QImage CLightPicture::Composite(const QImage& background, const QImage& picture) {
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
    m_mask.clear();
    setGeometry(QRect(at, m_normal.size()));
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
        if (QWidget* pTop = window(); pTop && pTop != this) {
            if (auto* pTopWnd = qobject_cast<CVxWnd*>(pTop)) pTopWnd->PostMessage(WM_CLOSE);
        }
        return false;
    }
    const QImage alpha = mask.convertToFormat(QImage::Format_ARGB32);
    m_mask.resize(std::size_t(alpha.width()) * std::size_t(alpha.height()));
    for (int y = 0; y < alpha.height(); ++y) {
        const QRgb* pLine = reinterpret_cast<const QRgb*>(alpha.constScanLine(y));
        for (int x = 0; x < alpha.width(); ++x) {
            m_mask[std::size_t(y) * std::size_t(alpha.width()) + std::size_t(x)] = std::uint8_t(qAlpha(pLine[x]));
        }
    }
    return true;
}

void CLightPicture::SetPreviewColours(PreviewColours colourAt) {
    m_colourAt = std::move(colourAt);
    Tint();
    update();
}

QRgb CLightPicture::Blend(ColorRef c, QRgb p, std::uint8_t a) {
    const float f = float(a) / 255.0f;
    auto mix = [f](int nColour, int nPixel) { return int(float(nColour) * f + float(nPixel) * (1.0f - f)); };
    const int r = int(c & 0xFF), g = int((c >> 8) & 0xFF), b = int((c >> 16) & 0xFF);
    return qRgb(mix(r, qRed(p)), mix(g, qGreen(p)), mix(b, qBlue(p)));
}

void CLightPicture::Tint() {
    m_shown = m_normal;
    if (!m_colourAt || m_mask.empty() || m_normal.isNull()) return;
    m_shown = m_normal.convertToFormat(QImage::Format_RGB32);
    const int nWidth = m_shown.width();
    for (int y = 0; y < m_shown.height(); ++y) {
        QRgb* pLine = reinterpret_cast<QRgb*>(m_shown.scanLine(y));
        for (int x = 0; x < nWidth; ++x) {
            const std::uint8_t a = m_mask[std::size_t(y) * std::size_t(nWidth) + std::size_t(x)];
            if (a != 0) pLine[x] = Blend(m_colourAt(x, y), pLine[x], a);
        }
    }
}

void CLightPicture::OnPaint(QPainter& dc) {
    if (!m_shown.isNull()) dc.drawImage(QPoint(0, 0), m_shown);
}

}  // namespace pexon
