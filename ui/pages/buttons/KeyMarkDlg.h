// CKeyMarkDlg: the mouse picture beside the button list. One mark per button lights up (the
// button's area drawn from the pressed picture) while the pointer rests on that button's
// label; the mouse lighting page tints the picture through the mask "ms_mk.skn" to preview a
// lighting effect: SetPreview takes the page's record and animates it on timer 800, a new
// light band every 3 rows.
//
// The main window makes it first, at ptMsMarkDlg, with the part of its background the picture
// covers:
//
//     auto* pMarks = new CKeyMarkDlg(this);
//     pMarks->Create(QPoint(ptMsMarkDlg), CSkin::CutBackground(mainBkg, {ptMsMarkDlg, size}));
//
// and shows it while the mouse is the selected family. A mask that does not match the picture
// closes the program (a damaged skin pack): the top-level window gets WM_CLOSE.
#pragma once

#include "catalogue/GlobalVars.h"
#include "platform/Types.h"
#include "preview/MousePreview.h"
#include "ui/pages/LightPicture.h"

#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace pexon {

class CPngBtn;

class CKeyMarkDlg : public CLightPicture {
    Q_OBJECT

public:
    explicit CKeyMarkDlg(QWidget* pParent);
    ~CKeyMarkDlg() override;

    // Builds the two composite pictures over `background` (the part of the parent's background
    // under the picture), the mask and the 21 marks, and places the window at `at` with the
    // size of "mouse_nr.png". Without that picture the window has no size and draws nothing.
    // Returns 0 when the mask does not match the picture (the program is then asked to close).
    int Create(QPoint at, const QImage& background);

    // Places and shows the marks of the current sensor: marks past its button count, and marks
    // with an empty area, are hidden.
    void Refresh();
    // Lights mark nButton and puts every other mark out; -1 puts all out.
    void Highlight(int nButton);
    int Highlighted() const { return m_nHighlighted; }

    // Takes the lighting page's preview: the record is copied, its first step shown at once,
    // and the timer started at its period when it has one. A record without light (type 0)
    // takes the tint away.
    void SetPreview(MousePreviewRecord record);
    const CMousePreview& Preview() const { return m_preview; }

    const QImage& PressedPicture() const { return m_pressed; }
    CPngBtn* Mark(int n) const { return (n >= 0 && n < kMouseButtons) ? m_marks[std::size_t(n)] : nullptr; }

protected:
    void OnPreviewStep() override;

private:
    CMousePreview m_preview;
    std::vector<ColorRef> m_rowColours;  // per picture row, for the tint
    QImage m_pressed;  // background with "mouse_dn.png" over it
    std::array<CPngBtn*, kMouseButtons> m_marks{};
    int m_nHighlighted = -1;
};

}  // namespace pexon
