#include "ui/pages/buttons/KeyMarkDlg.h"

#include "app/Log.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/Skin.h"
#include "ui/main/MessageBoxes.h"

#include <QPainter>

#include <algorithm>

namespace pexon {

namespace {

// The picture drawn over the background it stands on.
QImage Composite(const QImage& background, const QImage& picture) {
    QImage out(picture.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter dc(&out);
    if (!background.isNull()) dc.drawImage(QPoint(0, 0), background);
    dc.drawImage(QPoint(0, 0), picture);
    return out;
}

QRect FromRect(const Rect& rc) { return QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top); }

}  // namespace

CKeyMarkDlg::CKeyMarkDlg(QWidget* pParent) : CVxWnd(pParent) {
    SetDragByBackground(true);
    for (std::size_t n = 0; n < m_marks.size(); ++n) {
        m_marks[n] = new CPngBtn(this);
        // The marks only show; a press on them moves the window like one on the picture.
        m_marks[n]->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

CKeyMarkDlg::~CKeyMarkDlg() = default;

int CKeyMarkDlg::Create(QPoint at, const QImage& background) {
    const CSkin& skin = CSkin::Instance();
    const QImage normal = skin.MouseImage(u"mouse_nr.png");
    const QImage pressed = skin.MouseImage(u"mouse_dn.png");
    if (!normal.isNull()) {
        m_normal = Composite(background, normal);
        // The pressed picture is laid over the same background, at the normal one's size.
        QImage pressedOnBkg = background.isNull() ? QImage() : background.copy(QRect(QPoint(0, 0), normal.size()));
        m_pressed = pressed.isNull() ? QImage() : Composite(pressedOnBkg, pressed).copy(QRect(QPoint(0, 0), normal.size()));
    }
    m_shown = m_normal;
    setGeometry(QRect(at, m_normal.size()));

    int nResult = 1;
    if (!m_normal.isNull() && !LoadMask()) nResult = 0;

    for (int n = 0; n < kMouseButtons; ++n) {
        CPngBtn* pMark = m_marks[std::size_t(n)];
        pMark->Create(BtnDesc{.nId = n + 1, .rc = QRect()});
        pMark->hide();
    }
    Refresh();
    show();
    return nResult;
}

bool CKeyMarkDlg::LoadMask() {
    const QImage mask = CSkin::ImageFile(CSkin::Instance().Path(u"ms_mk.skn"));
    if (mask.isNull()) {
        // The picture works on without the lighting preview.
        ShowMsg(this, u"ms_mk is not exist");
        return true;
    }
    if (mask.size() != m_normal.size()) {
        ShowMsg(this, u"the size of ms_mk is not equals m_imgNormal");
        LogWrite("ms_mk.skn is %dx%d, mouse_nr.png %dx%d: the program closes", mask.width(), mask.height(),
                 m_normal.width(), m_normal.height());
        if (QWidget* pTop = window(); pTop && pTop != this) {
            if (auto* pTopWnd = qobject_cast<CVxWnd*>(pTop)) pTopWnd->PostMessage(WM_CLOSE);
        }
        return false;
    }
    const QImage alpha = mask.convertToFormat(QImage::Format_ARGB32);
    m_mask.resize(std::size_t(alpha.width()) * std::size_t(alpha.height()));
    for (int y = 0; y < alpha.height(); ++y) {
        const QRgb* pLine = reinterpret_cast<const QRgb*>(alpha.constScanLine(y));
        for (int x = 0; x < alpha.width(); ++x) m_mask[std::size_t(y) * std::size_t(alpha.width()) + std::size_t(x)] = std::uint8_t(qAlpha(pLine[x]));
    }
    return true;
}

void CKeyMarkDlg::Refresh() {
    const SensorCfg* s = gVar.pSensorCfg;
    const int nButtons = s ? std::clamp(s->buttonCount, 0, kMouseButtons) : 0;
    for (int n = 0; n < kMouseButtons; ++n) {
        CPngBtn* pMark = m_marks[std::size_t(n)];
        const QRect rc = s ? FromRect(s->markRect[n]) : QRect();
        if (n >= nButtons || rc.isEmpty() || m_pressed.isNull()) {
            pMark->hide();
            continue;
        }
        // Out: nothing of its own, so the picture under it shows; lit: its part of the
        // pressed picture.
        pMark->setGeometry(rc);
        pMark->SetImages(rc, QImage(), QImage(), m_pressed);
        pMark->SetTicked(n == m_nHighlighted);
        pMark->show();
    }
}

void CKeyMarkDlg::Highlight(int nButton) {
    m_nHighlighted = (nButton >= 0 && nButton < kMouseButtons) ? nButton : -1;
    for (int n = 0; n < kMouseButtons; ++n) m_marks[std::size_t(n)]->SetTicked(n == m_nHighlighted);
}

void CKeyMarkDlg::SetPreviewColours(PreviewColours colourAt) {
    m_colourAt = std::move(colourAt);
    Tint();
    update();
}

QRgb CKeyMarkDlg::Blend(ColorRef c, QRgb p, std::uint8_t a) {
    const float f = float(a) / 255.0f;
    auto mix = [f](int nColour, int nPixel) { return int(float(nColour) * f + float(nPixel) * (1.0f - f)); };
    const int r = int(c & 0xFF), g = int((c >> 8) & 0xFF), b = int((c >> 16) & 0xFF);
    return qRgb(mix(r, qRed(p)), mix(g, qGreen(p)), mix(b, qBlue(p)));
}

void CKeyMarkDlg::Tint() {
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

void CKeyMarkDlg::OnPaint(QPainter& dc) {
    if (!m_shown.isNull()) dc.drawImage(QPoint(0, 0), m_shown);
}

}  // namespace pexon
