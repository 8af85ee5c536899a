// CPadMarkDlg: the mouse pad's picture on the main window: "pad_nr.png" over the main
// background, with the chain of light cells along its lit border (PadCells.h) through which
// the pad lighting page previews the pad's light, one colour per cell. The mask "pd_mk.skn"
// says where light shows. SetPreview takes the pad lighting page's record and animates it on
// timer 800; a step repaints only the four bands.
//
// The main window makes it at the catalogue's ptPadDlg with the part of its background the
// picture covers, and shows it while the pad is the selected family:
//
//     auto* pPad = new CPadMarkDlg(this);
//     pPad->Create(QPoint(ptPadDlg), CSkin::CutBackground(mainBkg, {ptPadDlg, pad_nr size}));
//
// A mask that does not match the picture asks the main window to close (a damaged skin pack).
#pragma once

#include "preview/PadPreview.h"
#include "ui/pages/LightPicture.h"
#include "ui/pages/pad/PadCells.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pexon {

class CPadMarkDlg : public CLightPicture {
    Q_OBJECT

public:
    // Lays out the light cells from the catalogue (ptEft1, ptEft2, EftGridW); more than the
    // chain takes are said in a message box and cut.
    explicit CPadMarkDlg(QWidget* pParent);

    // Builds the picture over `background` and places the window at `at`. 0 when the mask does
    // not match the picture (the main window is then asked to close).
    int Create(QPoint at, const QImage& background);

    const PadChain& Chain() const { return m_chain; }
    // The cell that holds a picture pixel, or -1.
    int CellAt(int x, int y) const;
    // The light each cell shows, in chain order; a cell past the list, and a lit pixel outside
    // every cell, shows none (black). An empty list takes the light away.
    void SetCellColours(std::vector<ColorRef> colours);

    // Takes the lighting page's preview: the record is copied, lays out what it starts from,
    // its first step is shown at once and the timer started at its period when it has one.
    void SetPreview(PadPreviewRecord record);
    const CPadPreview& Preview() const { return m_preview; }
    // Where the random colours come from (a clock-seeded source unless a test gives one).
    void SetRandomSource(std::unique_ptr<CPreviewRandom> pRandom);

protected:
    void OnPreviewStep() override;

private:
    PadChain m_chain;
    std::unique_ptr<CPreviewRandom> m_pRandom;
    CPadPreview m_preview;
    std::vector<ColorRef> m_cellColours;
    int m_nWidth = 0;
    std::vector<std::int16_t> m_cellOfPixel;  // the picture's pixels, -1 outside every cell
};

}  // namespace pexon
