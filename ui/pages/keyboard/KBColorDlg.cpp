#include "ui/pages/keyboard/KBColorDlg.h"

#include "app/Log.h"
#include "keys/KeyEntry.h"
#include "ui/controls/Skin.h"
#include "ui/framework/MessageParams.h"
#include "profiles/edits/KeyEdits.h"

#include <QEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <utility>

namespace pexon {

namespace {

constexpr int kEnterVk = 13;
// The colours of the first 132 cells go out when the page turns to an effect without a record.
constexpr int kClearedOnEffectChange = 132;

// The virtual-key code of a LED-layout key: key1, or for a key that is one modifier alone
// the modifier's own code.
int CodeOfEntry(const KeyEntry& e) {
    if (KindOf(e.funid) != kKindKey) return int(ValueOf(e.funid) & 0xFF);
    if (e.key1 != 0) return e.key1;
    struct Bit {
        std::uint8_t bit;
        int vk;
    };
    static constexpr Bit kModifiers[] = {{kModLCtrl, 162}, {kModLShift, 160}, {kModLAlt, 164}, {kModLWin, 91},
                                         {kModRCtrl, 163}, {kModRShift, 161}, {kModRAlt, 165}, {kModRWin, 92}};
    for (const Bit& m : kModifiers) {
        if (e.bModifier == m.bit) return m.vk;
    }
    return 0;
}

QColor WithAlpha(ColorRef colour, int alpha) {
    QColor c = CSkin::Color(colour);
    c.setAlpha(alpha);
    return c;
}

bool IsOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* pLine = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(pLine[x]) != 255) return false;
        }
    }
    return !image.isNull();
}

bool CornerInside(const QRect& band, int x, int y) {
    return x >= band.left() && x <= band.left() + band.width() && y >= band.top() && y <= band.top() + band.height();
}

}  // namespace

CKBColorDlg::CKBColorDlg(QWidget* pParent) : CVxWnd(pParent), m_pRandom(std::make_unique<CClockRandom>()) {
    setMouseTracking(true);
}

CKBColorDlg::~CKBColorDlg() = default;

void CKBColorDlg::Create(const QRect& rc, const QImage& background, int nKeypadEnterLed) {
    const KeyboardVars& kb = gVar.kb;
    m_hoverColour = kb.ClrKeyOv;
    m_selectedColour = kb.ClrKeyDn;
    m_nKeyCount = std::clamp(kb.nLedCount, 0, kKeyboardKeys);
    std::vector<int> codes;
    for (int n = 0; n < kKeyboardKeys; ++n) {
        KeyCell& cell = m_cells[std::size_t(n)];
        cell = KeyCell{};
        if (n >= m_nKeyCount) continue;
        const KeyEntry& e = kb.leds[n];
        cell.rc = e.rc;
        cell.nCode = CodeOfEntry(e);
        if (cell.nCode == kEnterVk && e.nMatrixIndex == nKeypadEnterLed) cell.nCode = kVkKeypadEnter;
        codes.push_back(cell.nCode);
    }
    m_lights = CKbLights();
    m_lights.SetKeys(codes);

    // The key of irregular outline: named by its keyboard matrix index; entry e of the LED
    // layout is entry e of the key table.
    m_nPolygonKey = -1;
    m_polygon.clear();
    const UnRectKeyShape& shape = kb.UnRectKey;
    if (shape.nMatrixIndex != 0 && shape.nPoints >= 4) {
        for (int n = 0; n < m_nKeyCount; ++n) {
            if (kb.keys[n].funid != 0 && kb.keys[n].nMatrixIndex == shape.nMatrixIndex) {
                m_nPolygonKey = n;
                break;
            }
        }
        for (int i = 0; i < std::min(shape.nPoints, kUnRectKeyPoints); ++i) {
            m_polygon << QPoint(shape.EnterPt[i].x, shape.EnterPt[i].y);
        }
        if (m_nPolygonKey < 0) m_polygon.clear();
    }

    // The picture and its background are drawn once; a paint copies them and adds the cells.
    m_base = QImage(rc.size(), QImage::Format_ARGB32_Premultiplied);
    m_base.fill(Qt::transparent);
    {
        QPainter dc(&m_base);
        if (!background.isNull()) dc.drawImage(QPoint(0, 0), background);
        const QImage picture = CSkin::Instance().Image(u"keyimg.png");
        if (!picture.isNull()) {
            dc.setRenderHint(QPainter::SmoothPixmapTransform);
            dc.drawImage(QRect(QPoint(0, 0), rc.size()), picture);
        } else {
            LogWrite("keyimg.png is missing: the keyboard picture shows its keys only");
        }
    }
    // Over the main window's own background the picture covers every pixel it owns, so a
    // repaint (one on every preview step) need not draw the main window under it first.
    const bool bOpaque = IsOpaque(m_base);
    setAttribute(Qt::WA_OpaquePaintEvent, bOpaque);
    // Without alpha the picture reaches the window as a plain copy, not a blend.
    if (bOpaque) m_base = m_base.convertToFormat(QImage::Format_RGB32);
    setGeometry(rc);
    SetMode(kModeLighting);
    show();
}

int CKBColorDlg::CellOfCode(int nCode) const { return m_lights.CellOfCode(nCode); }

QRect CKBColorDlg::CellRect(int n) const {
    const Rect& r = m_cells[std::size_t(n)].rc;
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

QRect CKBColorDlg::CellBounds(int n) const {
    // The outline pen reaches half a pixel past the polygon.
    return n == m_nPolygonKey ? m_polygon.boundingRect().adjusted(-1, -1, 1, 1) : CellRect(n);
}

int CKBColorDlg::HitTest(QPoint p) const {
    for (int n = 0; n < m_nKeyCount; ++n) {
        if (n == m_nPolygonKey) {
            if (m_polygon.containsPoint(p, Qt::OddEvenFill)) return n;
        } else if (CellRect(n).contains(p)) {
            return n;
        }
    }
    return -1;
}

void CKBColorDlg::SetMode(Mode mode) {
    m_mode = mode;
    if (mode != kModeLighting) EndBand();
    m_nHovered = -1;
    UpdatePreviewTimer();
    Invalidate();
}

void CKBColorDlg::SetModalOpen(bool bOpen) {
    m_bModalOpen = bOpen;
    UpdatePreviewTimer();
}

void CKBColorDlg::SwitchMode(bool bLighting) {
    SetMode(bLighting ? kModeLighting : kModeKeys);
    ClearColours();
}

std::span<const int> CKBColorDlg::BandResult() const { return m_bandResult; }

void CKBColorDlg::SetKeyColour(int n, ColorRef colour) {
    if (n < 0 || n >= kKeyboardKeys) return;
    m_cells[std::size_t(n)].colour = colour;
    m_lights.SetColour(n, colour);
    Invalidate();
}

void CKBColorDlg::ClearColours() {
    for (KeyCell& cell : m_cells) cell.colour = 0;
    m_lights.ClearColours();
    Invalidate();
}

void CKBColorDlg::SetMark(int n, bool bMark) {
    if (n < 0 || n >= kKeyboardKeys) return;
    m_cells[std::size_t(n)].bMark = bMark;
    Invalidate();
}

void CKBColorDlg::ClearMarks() {
    for (KeyCell& cell : m_cells) cell.bMark = false;
    Invalidate();
}

void CKBColorDlg::MarkChangedKeys(std::span<const KeyEntry> keys) {
    for (int n = 0; n < kKeyboardKeys; ++n) {
        m_cells[std::size_t(n)].bMark =
            n < m_nKeyCount && std::size_t(n) < keys.size() && DiffersFromDefault(keys[std::size_t(n)], gVar.kb.keys[n]);
    }
    Invalidate();
}

void CKBColorDlg::SetPreview(const KeyboardPreview& rec) {
    if (m_nKeyCount > kKbPreviewKeys) return;
    ClearSelection();
    KillTimer(kPreviewTimer);
    m_bPreviewTimer = false;
    m_preview = rec;
    StartKeyboardPreview(*m_preview, m_lights);
    StepPreview();
    ShowLights();
    UpdatePreviewTimer();
}

void CKBColorDlg::SetPreview(const std::optional<KeyboardPreview>& rec) {
    if (m_nKeyCount > kKbPreviewKeys) return;
    if (rec) {
        SetPreview(*rec);
        return;
    }
    ClearSelection();
    m_lights.ClearColours(kClearedOnEffectChange);
    ShowLights();
    Invalidate();
}

void CKBColorDlg::ClearSelection() {
    // Its outline runs a pixel past the key's right and bottom edges.
    if (m_nSelected >= 0 && m_nSelected < m_nKeyCount) update(CellBounds(m_nSelected).adjusted(0, 0, 1, 1));
    m_nSelected = -1;
}

void CKBColorDlg::SetPreviewRandom(std::unique_ptr<CPreviewRandom> pRandom) {
    if (pRandom) m_pRandom = std::move(pRandom);
}

void CKBColorDlg::StepPreview() {
    if (!m_preview || m_bModalOpen) return;
    if (StepKeyboardPreview(*m_preview, m_lights, *m_pRandom)) ShowLights();
}

void CKBColorDlg::ShowLights() {
    // A few keys repaint as their own rectangles; when many change (a wave, breathing) one
    // rectangle around them is cheaper to paint than a clip of a hundred pieces.
    constexpr int kFewKeys = 12;
    QRegion changed;
    QRect around;
    int nChanged = 0;
    for (int n = 0; n < kKeyboardKeys; ++n) {
        KeyCell& cell = m_cells[std::size_t(n)];
        const CKbLights::Light& light = m_lights[n];
        if (cell.colour == light.colour && cell.alpha == light.alpha) continue;
        cell.colour = light.colour;
        cell.alpha = light.alpha;
        if (n >= m_nKeyCount) continue;
        const QRect bounds = CellBounds(n);
        if (++nChanged <= kFewKeys) changed += bounds;
        around |= bounds;
    }
    if (nChanged > kFewKeys) {
        update(around);
    } else if (nChanged > 0) {
        update(changed);
    }
}

void CKBColorDlg::UpdatePreviewTimer() {
    const bool bRun = m_preview && m_preview->nInterval > 0 && m_preview->type != KbPreviewType::kNone &&
                      m_mode == kModeLighting && !m_bModalOpen && isVisible() && isEnabled();
    if (bRun == m_bPreviewTimer) return;
    if (bRun) {
        m_bPreviewTimer = SetTimer(kPreviewTimer, std::uint32_t(m_preview->nInterval));
    } else {
        KillTimer(kPreviewTimer);
        m_bPreviewTimer = false;
    }
}

void CKBColorDlg::showEvent(QShowEvent* pEvent) {
    CVxWnd::showEvent(pEvent);
    UpdatePreviewTimer();
}

void CKBColorDlg::hideEvent(QHideEvent* pEvent) {
    CVxWnd::hideEvent(pEvent);
    UpdatePreviewTimer();
}

void CKBColorDlg::changeEvent(QEvent* pEvent) {
    CVxWnd::changeEvent(pEvent);
    // Any modal window of the program (About, the macro editor, the progress window, a
    // message) disables the main window and with it this picture: the preview waits, as the
    // mouse and pad pictures do.
    if (pEvent->type() == QEvent::EnabledChange) UpdatePreviewTimer();
}

void CKBColorDlg::PostToParent(std::uint32_t msg, std::uintptr_t wParam) {
    if (CVxWnd* pParent = GetParentWnd()) pParent->PostMessage(msg, wParam, 0);
}

std::intptr_t CKBColorDlg::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    const QPoint p(ParamX(lParam), ParamY(lParam));
    switch (msg) {
    case WM_LBUTTONDOWN:
        OnLButtonDown(p);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(p);
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(p);
        return 0;
    case WM_MOUSELEAVE:
        EndBand();
        if (m_nHovered != -1) {
            m_nHovered = -1;
            Invalidate();
        }
        return 0;
    case WM_TIMER:
        if (wParam == kPreviewTimer) {
            if (m_mode == kModeLighting && isVisible() && isEnabled()) StepPreview();
            return 0;
        }
        break;
    default:
        break;
    }
    return CVxWnd::WindowProc(msg, wParam, lParam);
}

void CKBColorDlg::OnLButtonDown(QPoint p) {
    if (m_mode != kModeLighting || !m_bEditAllowed) return;
    m_bSelecting = true;
    m_bandStart = m_bandEnd = p;
    m_band = QRect(p, QSize(0, 0));
}

void CKBColorDlg::OnMouseMove(QPoint p) {
    if (m_bSelecting) {
        m_bandEnd = p;
        m_band = QRect(QPoint(std::min(m_bandStart.x(), p.x()), std::min(m_bandStart.y(), p.y())),
                       QSize(std::abs(p.x() - m_bandStart.x()), std::abs(p.y() - m_bandStart.y())));
        Invalidate();
        return;
    }
    const int nHit = HitTest(p);
    if (nHit != m_nHovered) {
        m_nHovered = nHit;
        Invalidate();
    }
}

void CKBColorDlg::OnLButtonUp(QPoint p) {
    LogWrite("OnLButtonUp: m_bSelecting");
    const bool bWasSelecting = m_bSelecting;
    if (bWasSelecting) OnMouseMove(p);
    m_bSelecting = false;
    // A band no larger than the first key, either way, is a click that shook a little.
    const QRect first = m_nKeyCount > 0 ? CellRect(0) : QRect();
    const bool bClick = !bWasSelecting || m_band.isEmpty() ||
                        (m_band.width() <= first.width() && m_band.height() <= first.height());
    if (bClick) {
        m_nSelected = HitTest(p);
        if (m_nSelected >= 0) PostToParent(kMsgKeyClicked, std::uintptr_t(m_nSelected));
    } else {
        m_bandResult.clear();
        for (int n = 0; n < m_nKeyCount; ++n) {
            const Rect& r = m_cells[std::size_t(n)].rc;
            if (CornerInside(m_band, r.left, r.top) || CornerInside(m_band, r.right, r.top) ||
                CornerInside(m_band, r.left, r.bottom) || CornerInside(m_band, r.right, r.bottom)) {
                m_bandResult.push_back(n);
            }
        }
        PostToParent(kMsgBandDone, 0);
    }
    m_band = QRect();
    Invalidate();
}

void CKBColorDlg::EndBand() {
    if (!m_bSelecting) return;
    m_bSelecting = false;
    m_band = QRect();
    Invalidate();
}

void CKBColorDlg::OutlineCell(QPainter& dc, int n, ColorRef colour) const {
    dc.setBrush(Qt::NoBrush);
    dc.setPen(CSkin::Color(colour));
    if (n == m_nPolygonKey) {
        dc.drawPolygon(m_polygon);
    } else {
        dc.drawRect(CellRect(n));
    }
}

void CKBColorDlg::PaintCell(QPainter& dc, int n, bool bFill) const {
    const KeyCell& cell = m_cells[std::size_t(n)];
    if (!bFill || cell.colour == 0) return;
    const bool bPolygon = n == m_nPolygonKey;
    if (gVar.kb.FrameKey != 0) {
        // Inset by one pixel, filled and outlined in light grey at the cell's alpha (the fill
        // stays inside the outline, so neither shows through the other).
        const QColor frame = WithAlpha(kFrameColour, cell.alpha);
        const QColor fill = WithAlpha(cell.colour, cell.alpha);
        if (bPolygon) {
            dc.setPen(frame);
            dc.setBrush(fill);
            dc.drawPolygon(m_polygon);
            return;
        }
        const QRect outline = CellRect(n).adjusted(1, 1, -1, -1);
        dc.fillRect(outline.adjusted(1, 1, -1, -1), fill);
        dc.setPen(frame);
        dc.setBrush(Qt::NoBrush);
        dc.drawRect(outline);
        return;
    }
    // Inset by two pixels, outlined twice in darker shades of the colour.
    const QColor fill = CSkin::Color(cell.colour);
    dc.setPen(Qt::NoPen);
    dc.setBrush(fill);
    if (bPolygon) {
        dc.drawPolygon(m_polygon);
        dc.setBrush(Qt::NoBrush);
        dc.setPen(fill.darker(150));
        dc.drawPolygon(m_polygon);
        return;
    }
    const QRect inner = CellRect(n).adjusted(2, 2, -2, -2);
    dc.drawRect(inner);
    dc.setBrush(Qt::NoBrush);
    dc.setPen(fill.darker(150));
    dc.drawRect(inner);
    dc.setPen(fill.darker(220));
    dc.drawRect(inner.adjusted(-1, -1, 1, 1));
}

void CKBColorDlg::OnPaint(QPainter& dc) {
    // A preview step repaints only the keys it changed: draw the picture and the cells inside
    // the area being painted and leave the rest alone.
    const QRect area = dc.hasClipping() ? dc.clipBoundingRect().toAlignedRect() & rect() : rect();
    dc.drawImage(area.topLeft(), m_base, area);
    if (m_mode == kModeLighting) {
        for (int n = 0; n < m_nKeyCount; ++n) {
            if (CellBounds(n).intersects(area)) PaintCell(dc, n, true);
        }
    } else if (m_mode == kModeKeys) {
        for (int n = 0; n < m_nKeyCount; ++n) {
            if (m_cells[std::size_t(n)].bMark) OutlineCell(dc, n, kMarkColour);
            PaintCell(dc, n, true);
        }
        if (m_nSelected >= 0 && m_nSelected < m_nKeyCount) OutlineCell(dc, m_nSelected, m_selectedColour);
        if (m_nHovered >= 0) OutlineCell(dc, m_nHovered, m_hoverColour);
    }
    if (m_bSelecting && !m_band.isEmpty()) {
        dc.setBrush(Qt::NoBrush);
        dc.setPen(CSkin::Color(kBandColour));
        dc.drawRect(m_band);
    }
}

}  // namespace pexon
