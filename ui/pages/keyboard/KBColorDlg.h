// CKBColorDlg: the keyboard picture ("keyimg.png") with one cell per key of the LED layout.
// In lighting mode it shows the key colours and lets the user click a key or drag a selection
// band over keys; in key-assignment mode it shows which keys carry a changed function (a mark)
// and which key the pointer rests on. Clicks and bands go to the parent window:
//
//     0x481 (kMsgKeyClicked), wParam = the clicked cell's index
//     0x482 (kMsgBandDone), the cells under the band in BandResult()
//
// The main window makes it once, at rcKB, over the part of its background the picture covers:
//
//     auto* pKb = new CKBColorDlg(this);
//     pKb->Create(QRect(rcKB), CSkin::CutBackground(mainBkg, QRect(rcKB)), nKeypadEnterLed);
//
// and on 0x596 calls SwitchMode(wParam != 0); on a profile change MarkChangedKeys with the
// profile's keyboard keys.
#pragma once

#include "catalogue/GlobalVars.h"
#include "platform/Types.h"
#include "preview/KeyboardPreview.h"
#include "preview/KeyboardStepper.h"
#include "ui/framework/VxWnd.h"

#include <QImage>
#include <QPoint>
#include <QPolygon>
#include <QRect>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace pexon {

inline constexpr std::uint32_t kMsgKeyClicked = 0x481;
inline constexpr std::uint32_t kMsgBandDone = 0x482;
// The lighting preview steps on this timer.
inline constexpr std::uintptr_t kPreviewTimer = 122;

// One key of the picture.
struct KeyCell {
    ColorRef colour = 0;       // 0 = unlit
    std::uint8_t alpha = 200;  // 0..255
    bool bMark = false;        // the key's function differs from its default
    int nCode = 0;             // virtual-key code; 253 for the keypad Enter
    Rect rc;                   // on the picture
};

class CKBColorDlg : public CVxWnd {
    Q_OBJECT

public:
    enum Mode { kModeNone = 0, kModeKeys = 1, kModeLighting = 2 };
    static constexpr ColorRef kMarkColour = 0x0000FF;
    static constexpr ColorRef kFrameColour = 0xD2D2D2;
    static constexpr ColorRef kBandColour = 0xC8C8C8;

    explicit CKBColorDlg(QWidget* pParent);
    ~CKBColorDlg() override;

    // Places the picture at rc over `background` (the parent's background under rc), draws
    // "keyimg.png" stretched to rc's size and takes the keys of the LED layout. The key whose
    // code is Enter (13) and whose LED index is nKeypadEnterLed is the keypad Enter (code 253).
    // The key whose keyboard matrix index is UnRectKey's gets UnRectKey's outline. Starts in
    // lighting mode.
    void Create(const QRect& rc, const QImage& background, int nKeypadEnterLed);

    int KeyCount() const { return m_nKeyCount; }
    const KeyCell& Cell(int n) const { return m_cells[std::size_t(n)]; }
    // The first cell of the key with that virtual-key code, -1 when the picture has none.
    int CellOfCode(int nCode) const;
    // The cell under point p (picture pixels), -1 for none.
    int HitTest(QPoint p) const;
    int PolygonKey() const { return m_nPolygonKey; }

    // ---- mode and state ----
    void SetMode(Mode mode);
    // The switch between the two lighting modes of the keyboard: lighting mode (the picture
    // is painted) or key-assignment mode, with every key unlit. The marks stay: they are what
    // key-assignment mode shows.
    void SwitchMode(bool bLighting);
    Mode GetMode() const { return m_mode; }
    // Per-key editing (bands) in lighting mode.
    void AllowEdit(bool bAllow) { m_bEditAllowed = bAllow; }
    bool EditAllowed() const { return m_bEditAllowed; }
    // Set by the main window while a modal window or a colour picker is open: the preview waits.
    void SetModalOpen(bool bOpen);
    int Selected() const { return m_nSelected; }
    int Hovered() const { return m_nHovered; }
    bool Selecting() const { return m_bSelecting; }
    // The cells the last band caught, in index order.
    std::span<const int> BandResult() const;

    // ---- colours and marks ----
    void SetKeyColour(int n, ColorRef colour);
    void ClearColours();  // every cell unlit
    void SetMark(int n, bool bMark);
    void ClearMarks();
    // Marks every key of the picture whose entry in `keys` (the profile's keyboard keys, by
    // key index) differs from the keyboard's default (DiffersFromDefault: the function code,
    // the modifier byte or either key byte); keys past `keys` are unmarked.
    void MarkChangedKeys(std::span<const KeyEntry> keys);

    // ---- the lighting preview ----
    // Takes a copy of the record and animates it in the key cells: every cell unlit at alpha
    // 200 (breathing: its highest alpha), one step at once and then one on every tick of timer
    // 122 at the record's interval (none for 0). Steps wait while the picture is in
    // key-assignment mode, hidden (with the main window in the tray, too) or a modal window is
    // open, and go on from where they stopped. The empty record stops the preview and leaves
    // every key unlit. A keyboard with more keys than a preview holds gets none: the picture
    // keeps its colours. The selected key is cleared.
    void SetPreview(const KeyboardPreview& rec);
    // What BuildKeyboardPreview gave: a record as above, or std::nullopt for an effect without
    // a record of its own, which puts out the keys once and lets the running preview go on.
    void SetPreview(const std::optional<KeyboardPreview>& rec);
    // The record as the picture animates it (its state moves on with every step).
    const std::optional<KeyboardPreview>& Preview() const { return m_preview; }
    // Timer 122 runs.
    bool PreviewRunning() const { return m_bPreviewTimer; }
    // Where the preview's random colours and keys come from (a clock-seeded source by default).
    void SetPreviewRandom(std::unique_ptr<CPreviewRandom> pRandom);

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void OnLButtonDown(QPoint p);
    void OnMouseMove(QPoint p);
    void OnLButtonUp(QPoint p);
    void EndBand();
    void PaintCell(QPainter& dc, int n, bool bFill) const;
    void OutlineCell(QPainter& dc, int n, ColorRef colour) const;
    QRect CellRect(int n) const;
    // The pixels cell n paints on (its rectangle, or the outline's box for the polygon key).
    QRect CellBounds(int n) const;
    void StepPreview();
    void ClearSelection();
    // Copies the preview's lights into the cells and repaints the cells that changed.
    void ShowLights();
    // Timer 122 runs while there is an animation to show and the picture can show it.
    void UpdatePreviewTimer();
    void PostToParent(std::uint32_t msg, std::uintptr_t wParam);

    std::array<KeyCell, kKeyboardKeys> m_cells{};
    int m_nKeyCount = 0;
    QImage m_base;  // background with the keyboard picture over it
    Mode m_mode = kModeNone;
    bool m_bEditAllowed = false;
    bool m_bModalOpen = false;
    int m_nSelected = -1;
    int m_nHovered = -1;
    int m_nPolygonKey = -1;
    QPolygon m_polygon;
    bool m_bSelecting = false;
    QPoint m_bandStart;
    QPoint m_bandEnd;
    QRect m_band;
    std::vector<int> m_bandResult;
    ColorRef m_hoverColour = 0;
    ColorRef m_selectedColour = 0;
    std::optional<KeyboardPreview> m_preview;
    CKbLights m_lights;  // the preview's colours and alphas of the cells, and the key-code table
    std::unique_ptr<CPreviewRandom> m_pRandom;
    bool m_bPreviewTimer = false;  // timer 122 runs
};

}  // namespace pexon
