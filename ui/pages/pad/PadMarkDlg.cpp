/*
 * Shows the pad picture with its chain of light cells and plays the pad lighting preview on it.
 * The constructor lays out the cells from the catalogue and sizes the preview by their count and
 * per-band counts. Create builds a per-pixel cell index that CellAt reads, and a lit region from
 * the bands. Each OnPreviewStep copies the preview's colour for every cell into m_cellColours and
 * tints by cell group.
 */
#include "ui/pages/pad/PadMarkDlg.h"

#include "app/Log.h"
#include "catalogue/GlobalVars.h"
#include "platform/PlainBox.h"
#include "ui/controls/Skin.h"

#include <algorithm>

namespace pexon {

// Members are built in declaration order: m_chain first, because the preview needs its cell count
// and per-band counts, then m_pRandom, whose object the preview is given.
CPadMarkDlg::CPadMarkDlg(QWidget* pParent)
    : CLightPicture(pParent),
      m_chain(MakePadChain(MakePadBands(gVar.pad.ptEft1, gVar.pad.ptEft2, gVar.pad.EftGridW))),
      m_pRandom(std::make_unique<CClockRandom>()),
      m_preview(int(m_chain.cells.size()), m_chain.perBand, *m_pRandom),
      m_cellColours(m_chain.cells.size(), 0) {
    if (m_chain.bCut) {
        LogWrite("The pad's light border holds more than %d cells: the rest stay dark", int(kMaxPadCells));
        PlainBox(u"Warning", u"m_nGridNum over");
    }
}

int CPadMarkDlg::Create(QPoint at, const QImage& background) {
    const bool bMaskFits = SetPicture(at, background, CSkin::Instance().Image(u"pad_nr.png"), u"pd_mk.skn");
    // Which cell each pixel lies in, worked out once; the first cell that holds a pixel owns it.
    const QSize size = NormalPicture().size();
    m_nWidth = size.width();
    m_cellOfPixel.assign(std::size_t(size.width()) * std::size_t(std::max(size.height(), 0)), -1);
    // Walking from the last cell back to the first lets an earlier cell overwrite a later one
    // where they overlap. Cells are clipped to the picture, and a cell index fits in int16 because
    // the chain holds at most kMaxPadCells cells.
    for (std::size_t n = m_chain.cells.size(); n-- > 0;) {
        const Rect& rc = m_chain.cells[n];
        for (int y = std::max(rc.top, 0); y < std::min(rc.bottom, size.height()); ++y) {
            for (int x = std::max(rc.left, 0); x < std::min(rc.right, size.width()); ++x) {
                m_cellOfPixel[std::size_t(y) * std::size_t(m_nWidth) + std::size_t(x)] = std::int16_t(n);
            }
        }
    }
    GroupLitPixels([this](int x, int y) { return CellAt(x, y); });
    // A step repaints the four bands, the span of their cells.
    QRegion bands;
    std::size_t nFirst = 0;
    for (int nCount : m_chain.perBand) {
        QRect band;
        // Each band's cells follow the earlier bands' cells in chain order, perBand[i] of them,
        // clamped to the cells present; their bounding rectangle is that band's repaint area.
        for (std::size_t n = nFirst; n < std::min(nFirst + std::size_t(std::max(nCount, 0)), m_chain.cells.size()); ++n) {
            const Rect& rc = m_chain.cells[n];
            band |= QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
        }
        bands += band;
        nFirst += std::size_t(std::max(nCount, 0));
    }
    SetLitRegion(bands);
    show();
    return bMaskFits ? 1 : 0;
}

int CPadMarkDlg::CellAt(int x, int y) const {
    // Rows below the picture fall past the end of m_cellOfPixel and give -1 as well.
    if (x < 0 || y < 0 || x >= m_nWidth) return -1;
    const std::size_t at = std::size_t(y) * std::size_t(m_nWidth) + std::size_t(x);
    return at < m_cellOfPixel.size() ? m_cellOfPixel[at] : -1;
}

void CPadMarkDlg::SetCellColours(std::vector<ColorRef> colours) {
    if (colours.empty()) {
        SetPreviewColours({});
        return;
    }
    SetPreviewColours([this, colours = std::move(colours)](int x, int y) -> ColorRef {
        const int n = CellAt(x, y);
        return n >= 0 && std::size_t(n) < colours.size() ? colours[std::size_t(n)] : 0;
    });
}

void CPadMarkDlg::SetRandomSource(std::unique_ptr<CPreviewRandom> pRandom) {
    if (!pRandom) return;
    m_pRandom = std::move(pRandom);
    m_preview.UseRandom(*m_pRandom);
}

void CPadMarkDlg::SetPreview(PadPreviewRecord record) {
    RunPreviewTimer(0);
    m_preview.SetRecord(std::move(record));
    StepPreview();
    RunPreviewTimer(m_preview.Interval());
}

void CPadMarkDlg::OnPreviewStep() {
    m_preview.Step();
    if (!m_preview.Tints()) {
        Untint();
        return;
    }
    for (std::size_t n = 0; n < m_cellColours.size(); ++n) m_cellColours[n] = m_preview.CellColour(int(n));
    TintByGroup(m_cellColours);
}

}  // namespace pexon
