#include "ui/pages/buttons/KeyMarkDlg.h"

#include "app/Log.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/Skin.h"
#include "ui/main/MessageBoxes.h"

#include <QPainter>

#include <algorithm>

namespace pexon {

namespace {

QRect FromRect(const Rect& rc) { return QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top); }

}  // namespace

CKeyMarkDlg::CKeyMarkDlg(QWidget* pParent) : CLightPicture(pParent) {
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
    const bool bMaskFits = SetPicture(at, background, normal, u"ms_mk.skn");
    // The light runs in bands of rows: a lit pixel takes its row's colour.
    GroupLitPixels([](int, int y) { return y; });
    m_rowColours.assign(std::size_t(std::max(NormalPicture().height(), 0)), 0);
    if (!normal.isNull()) {
        // The pressed picture is laid over the same background, at the normal one's size.
        QImage pressedOnBkg = background.isNull() ? QImage() : background.copy(QRect(QPoint(0, 0), normal.size()));
        m_pressed = pressed.isNull() ? QImage() : Composite(pressedOnBkg, pressed).copy(QRect(QPoint(0, 0), normal.size()));
    }
    const int nResult = bMaskFits ? 1 : 0;

    for (int n = 0; n < kMouseButtons; ++n) {
        CPngBtn* pMark = m_marks[std::size_t(n)];
        pMark->Create(BtnDesc{.nId = n + 1, .rc = QRect()});
        pMark->hide();
    }
    Refresh();
    show();
    return nResult;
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

void CKeyMarkDlg::SetPreview(MousePreviewRecord record) {
    RunPreviewTimer(0);
    m_preview.SetRecord(std::move(record));
    StepPreview();
    RunPreviewTimer(m_preview.Interval());
}

void CKeyMarkDlg::OnPreviewStep() {
    m_preview.Step();
    if (!m_preview.Tints()) {
        Untint();
        return;
    }
    for (std::size_t y = 0; y < m_rowColours.size(); ++y) m_rowColours[y] = m_preview.ColourOfRow(int(y));
    TintByGroup(m_rowColours);
}

void CKeyMarkDlg::Highlight(int nButton) {
    m_nHighlighted = (nButton >= 0 && nButton < kMouseButtons) ? nButton : -1;
    for (int n = 0; n < kMouseButtons; ++n) m_marks[std::size_t(n)]->SetTicked(n == m_nHighlighted);
}

}  // namespace pexon
