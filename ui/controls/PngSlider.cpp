/*
 * Implements a skinned slider as two windows: the track, which holds the thumb as a member child
 * window, and the thumb that moves along it. Create builds one composite picture from the parent's
 * background and the track image. The track paints that picture, and the thumb paints the piece
 * under itself before its own image. Positions map to pixels through the scale table or a linear
 * step, and to values through the value table. A click on the track and the end of a thumb drag
 * both finish in SetPosition. Messages go from the thumb to the track to the track's parent, each
 * carrying the slider id.
 */
#include "ui/controls/PngSlider.h"

#include "platform/PlainBox.h"
#include "platform/Text.h"
#include "ui/controls/Skin.h"
#include "ui/framework/MessageParams.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace pexon {

// ---- the thumb -------------------------------------------------------------------------

CPngSlider::CPngSlider(CPngSliderBar& track) : CVxWnd(&track), m_track(track) {}

CPngSlider::~CPngSlider() = default;

void CPngSlider::SetThumbImage(const QImage& image) {
    // A thumb without a picture still exists, with an empty image of its own.
    m_thumb = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The widget is as large as its picture, so ThumbLength and the centring in SetPosition follow
    // the image; no image gives a 0×0 thumb.
    resize(m_thumb.isNull() ? QSize(0, 0) : m_thumb.size());
    update();
}

// Only stores the bounds; the thumb stays where it is until the next SetPosition.
void CPngSlider::SetRange(int nMin, int nMax) {
    m_nMin = nMin;
    m_nMax = nMax;
}

// Lengths run along the slider's axis and use the track's current size, so the track needs its
// geometry before positions are turned into pixels.
int CPngSlider::TrackLength() const { return m_bVertical ? m_track.height() : m_track.width(); }

int CPngSlider::ThumbLength() const { return m_bVertical ? height() : width(); }

// The table is looked up at index nPos − min first. A position past the table's end, or any
// position when there is no table, stands for itself if it lies in min..max, else gives 0.
// Example: min 1, max 10, table {400, 800, 1600}: position 2 gives 800, position 5 gives 5.
int CPngSlider::ValueOf(int nPos) const {
    if (!m_values.empty()) {
        const int nIndex = nPos - m_nMin;
        if (nIndex >= 0 && nIndex < int(m_values.size())) {
            return m_values[std::size_t(nIndex)];
        }
    }
    if (nPos >= m_nMin && nPos <= m_nMax) {
        return nPos;
    }
    return 0;
}

int CPngSlider::PosFromPixel(int c) const {
    int nPos = m_nMin;
    if (!m_scale.empty()) {
        // The nearest centre; on a tie the higher position wins.
        int nBest = std::abs(c - m_scale[0]);
        // Example: scale {10, 70, 130} and c = 40 is 30 from both 10 and 70, so the result is min
        // + 1.
        for (std::size_t i = 1; i < m_scale.size(); ++i) {
            const int nDist = std::abs(c - m_scale[i]);
            if (nDist <= nBest) {
                nBest = nDist;
                nPos = m_nMin + int(i);
            }
        }
    } else if (m_nMax > m_nMin && TrackLength() > 0) {
        const int nRange = m_nMax - m_nMin;
        const int nLength = TrackLength();
        const int k = nRange * c / nLength;
        const int nStep = nLength / nRange;
        // The nearer of the two neighbouring steps; the lower one on a tie.
        nPos = std::abs(c - k * nStep) <= std::abs(c - (k + 1) * nStep) ? m_nMin + k : m_nMin + k + 1;
    }
    // When max is below min the upper bound becomes min, so the result is then min.
    return std::clamp(nPos, m_nMin, std::max(m_nMin, m_nMax));
}

int CPngSlider::PixelOf(int nPos) const {
    if (!m_scale.empty()) {
        const int nIndex = nPos - m_nMin;
        if (nIndex >= 0 && nIndex < int(m_scale.size())) {
            return m_scale[std::size_t(nIndex)];
        }
        // A position outside the scale's indices, including one below min, takes the last entry,
        // the far end of the track.
        return m_scale.back();
    }
    if (m_nMax <= m_nMin) {
        return 0;  // one position only: it sits at the start
    }
    // The step is truncated before multiplying, the same way PosFromPixel does it: range 0..10 on
    // 205 pixels gives a step of 20, so position 10 sits at 200.
    return (nPos - m_nMin) * (TrackLength() / (m_nMax - m_nMin));
}

void CPngSlider::MoveThumbTo(int nOffset) {
    // Only the coordinate along the axis changes; the other keeps what the thumb had (0 after
    // Create).
    move(m_bVertical ? QPoint(x(), nOffset) : QPoint(nOffset, y()));
}

void CPngSlider::Notify(std::uint32_t msg, int nValue) {
    // To the track, which passes it on to its own parent.
    m_track.PostMessage(msg, std::uintptr_t(std::uint32_t(nValue)),
                        std::intptr_t(m_nSliderId));
}

// With a table, the first entry equal to nValue gives position min + its index. Example: min 1,
// table {400, 800, 800}: SetPos(800) gives position 2. Without a table the value is used as the
// position.
void CPngSlider::SetPos(int nValue, bool bNotify) {
    int nPos = nValue;
    if (!m_values.empty()) {
        const auto it = std::find(m_values.begin(), m_values.end(), nValue);
        if (it == m_values.end()) {
            return;
        }
        nPos = m_nMin + int(it - m_values.begin());
    }
    SetPosition(nPos, bNotify);
}

void CPngSlider::SetPosition(int nPos, bool bNotify) {
    // An out-of-range position falls back to min, not the nearer end: with 0..10, a request for 12
    // gives 0.
    if (nPos < m_nMin || nPos > m_nMax) {
        nPos = m_nMin;
    }
    m_nPos = nPos;
    // Centres the thumb on the position's pixel: pixel 60 with a 16-pixel thumb puts its leading
    // edge at 52.
    MoveThumbTo(PixelOf(nPos) - ThumbLength() / 2);
    update();
    if (bNotify) {
        // The posted value is read after the move, so it is the table value when there is a table.
        Notify(WM_SLIDER_CHANGED, GetValue());
    }
}

void CPngSlider::SetScalePos(const std::vector<int>& scale) {
    // A size mismatch only warns. The scale is still kept, cut to kSliderMaxEntries entries, and
    // PixelOf sends positions beyond it to its last entry.
    if (int(scale.size()) != m_nMax - m_nMin + 1) {
        PlainBox(u"Warning", u"CPngSlider::SetScalePos  dwScale and Range unmatch!");
    }
    m_scale.assign(scale.begin(), scale.begin() + std::min<std::ptrdiff_t>(
                                                      std::ptrdiff_t(scale.size()), kSliderMaxEntries));
}

void CPngSlider::SetValueTable(const std::vector<int>& values) {
    // Cut to kSliderMaxEntries entries; positions past the table's end then stand for themselves
    // in ValueOf.
    m_values.assign(values.begin(), values.begin() + std::min<std::ptrdiff_t>(
                                                        std::ptrdiff_t(values.size()), kSliderMaxEntries));
}

std::intptr_t CPngSlider::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        if (m_bDraggable) {
            // The press is kept in screen coordinates because the thumb itself moves during the
            // drag, which would shift any point taken in its own coordinates.
            m_dragOrigin = mapToGlobal(QPoint(ParamX(lParam), ParamY(lParam)));
            m_nDragStart = Along(pos());
            m_bDragging = true;
            // Tracking reports changes, so the value the drag starts from is not one.
            m_nLastReported = GetValue();
        }
        return 0;
    case WM_MOUSEMOVE: {
        if (!m_bDragging) {
            return 0;
        }
        const QPoint now = mapToGlobal(QPoint(ParamX(lParam), ParamY(lParam)));
        // Keeps the leading edge within 0..track − thumb so the thumb stays on the track; a thumb
        // longer than the track is pinned at 0.
        const int nLimit = std::max(0, TrackLength() - ThumbLength());
        MoveThumbTo(std::clamp(m_nDragStart + Along(now - m_dragOrigin), 0, nLimit));
        if (m_bLiveTracking) {
            // The value is read at the thumb's centre, the same point SetPosition centres on. Only
            // a change is posted, so a drag within one step sends nothing.
            const int nValue = ValueOf(PosFromPixel(Along(pos()) + ThumbLength() / 2));
            if (nValue != m_nLastReported) {
                Notify(WM_SLIDER_TRACKING, nValue);
                m_nLastReported = nValue;
            }
        }
        update();
        return 0;
    }
    case WM_LBUTTONUP:
        if (m_bDragging) {
            m_bDragging = false;
            m_nLastReported.reset();
            // Snaps onto the position's exact pixel and commits it, also when the drag did
            // not cross a step. By position, so a range wider than its value table cannot
            // leave the thumb between positions without a message.
            SetPosition(PosFromPixel(Along(pos()) + ThumbLength() / 2), true);
        }
        return 0;
    default:
        return CVxWnd::WindowProc(msg, wParam, lParam);
    }
}

void CPngSlider::OnPaint(QPainter& dc) {
    // A non-zero colour wins over the composite; 0 means no fill colour.
    if (m_clrBk != 0) {
        dc.fillRect(rect(), CSkin::Color(m_clrBk));
    } else if (m_pComposite && !m_pComposite->isNull()) {
        // geometry() is the thumb's rectangle in track coordinates, which are the composite's, so
        // only the part of the track picture under the thumb is copied.
        dc.drawImage(QPoint(0, 0), *m_pComposite, geometry());
    }
    if (!m_thumb.isNull()) {
        dc.drawImage(QPoint(0, 0), m_thumb);
    }
}

// ---- the track -------------------------------------------------------------------------

CPngSliderBar::CPngSliderBar(QWidget* pParent) : CVxWnd(pParent), m_thumb(*this) {
    // The thumb is built with this track as parent, and the track stays hidden until Create
    // succeeds.
    SetDlgCtrlID(kSliderBarCtrlId);
    hide();
}

CPngSliderBar::~CPngSliderBar() = default;

int CPngSliderBar::Create(const QImage& thumb, const QImage* pParentBkg, int nMin, int nMax,
                          int nSliderId, const std::filesystem::path& trackImage,
                          QPoint imageOffset, bool bVertical, const QRect& rcBkg,
                          const QRect& rcTrack) {
    const QImage track = CSkin::ImageFile(trackImage);
    if (track.isNull()) {
        PlainBox(u"Error", FormatU16("File not exist: %s", trackImage.string().c_str()));
        // Failing here changes nothing, so the track stays hidden with its old settings.
        return 0;
    }
    m_bVertical = bVertical;
    m_nSliderId = nSliderId;
    SetDlgCtrlID(kSliderBarCtrlId);
    // The geometry is set before the thumb's position, since PixelOf measures the track's current
    // width or height.
    setGeometry(rcTrack);
    m_thumb.SetVertical(bVertical);
    m_thumb.SetSliderId(nSliderId);
    m_thumb.SetThumbImage(thumb);
    m_thumb.move(0, 0);

    // The composite is as large as the track and starts transparent, so areas that neither image
    // covers stay see-through.
    m_composite = QImage(rcTrack.size(), QImage::Format_ARGB32_Premultiplied);
    m_composite.fill(Qt::transparent);
    {
        QPainter dc(&m_composite);
        if (pParentBkg && !pParentBkg->isNull()) {
            // Source mode copies the background's pixels unblended; the track image is then
            // blended over them.
            dc.setCompositionMode(QPainter::CompositionMode_Source);
            dc.drawImage(QPoint(0, 0), *pParentBkg, rcBkg);
            dc.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        dc.drawImage(imageOffset, track);  // clipped to the track by the picture's size
    }

    SetRange(nMin, nMax);
    // The start position posts WM_SLIDER_CHANGED only if SetNotifyOnClick(true) came before
    // Create.
    m_thumb.SetPosition(nMin, m_bNotifyOnClick);
    // The thumb keeps a pointer to m_composite, a member of this track, which outlives the member
    // thumb's use of it.
    m_thumb.SetBackground(&m_composite);
    m_thumb.SetLiveTracking(true);
    m_bFrameDebug = CSkin::Instance().FrameDebug();
    m_thumb.show();
    show();
    return 1;
}

int CPngSliderBar::CreateBar(const QImage& thumb, const QImage* pParentBkg, int nMin, int nMax,
                             int nSliderId, QPoint imageOffset, bool bVertical,
                             const QRect& rcBkg, const QRect& rcTrack) {
    return Create(thumb, pParentBkg, nMin, nMax, nSliderId, CSkin::Instance().Path(u"bar.png"), imageOffset,
                  bVertical, rcBkg, rcTrack);
}

int CPngSliderBar::CreateDpiBar(const QImage& thumb, const QImage* pParentBkg, int nMin,
                                int nMax, int nSliderId, QPoint imageOffset, bool bVertical,
                                const QRect& rcBkg, const QRect& rcTrack) {
    return Create(thumb, pParentBkg, nMin, nMax, nSliderId, CSkin::Instance().MousePath(u"dpi-bar.png"),
                  imageOffset, bVertical, rcBkg, rcTrack);
}

void CPngSliderBar::SetRange(int nMin, int nMax) {
    // The track keeps its own copy of the range because OnPaint's debug marks use it.
    m_nMin = nMin;
    m_nMax = nMax;
    m_thumb.SetRange(nMin, nMax);
}

// Example: length 203, thumb 20, count 5 gives first 10, last 193 and span 183, so s = 45 and r =
// 3. The positions are 10, 56, 102, 148, 193, with gaps of 46, 46, 46, 45.
int CPngSliderBar::average_scale_on_bar(std::vector<int>& scale, int nLength, int nThumb,
                                        int nCount) {
    scale.clear();
    // Capped so the result fits what SetScalePos keeps.
    nCount = std::min(nCount, kSliderMaxEntries);
    if (nCount <= 0) {
        return 0;
    }
    const int nFirst = nThumb / 2;
    const int nLast = nLength - nThumb / 2;
    scale.push_back(nFirst);
    if (nCount == 1) {
        return 1;
    }
    const int nSpan = nLength - nThumb;
    const int s = nSpan / (nCount - 1);
    const int r = nSpan % (nCount - 1);
    for (int i = 1; i < nCount - 1; ++i) {
        const int nAt = nFirst + i * s + std::min(i, r);
        // Can only happen when the thumb is longer than the track, making the span negative; the
        // positions laid so far are returned.
        if (nAt > nLast) {
            return int(scale.size());
        }
        scale.push_back(nAt);
    }
    if (nLast < scale.back()) {
        return int(scale.size());
    }
    scale.push_back(nLast);
    return int(scale.size());
}

std::intptr_t CPngSliderBar::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_SLIDER_CHANGED:
    case WM_SLIDER_TRACKING:
        // Messages from the thumb go up to the parent with this track's id, the same id Create
        // gave the thumb.
        if (CVxWnd* pParent = GetParentWnd()) {
            pParent->PostMessage(msg, wParam, std::intptr_t(m_nSliderId));
        }
        return 0;
    case WM_LBUTTONUP: {
        if (m_bLocked) {
            return 0;
        }
        const int c = m_bVertical ? ParamY(lParam) : ParamX(lParam);
        // A click on the track moves the thumb to the position nearest the release point.
        const int nPos = m_thumb.PosFromPixel(c);
        m_thumb.SetPosition(nPos, m_bNotifyOnClick);
        // Either way the parent hears WM_SLIDER_CHANGED once: through the thumb and this track
        // when notify-on-click is set, or straight from here when it is not.
        if (!m_bNotifyOnClick) {
            if (CVxWnd* pParent = GetParentWnd()) {
                pParent->PostMessage(WM_SLIDER_CHANGED,
                                     std::uintptr_t(std::uint32_t(m_thumb.GetValue())),
                                     std::intptr_t(m_nSliderId));
            }
        }
        return 0;
    }
    default:
        return CVxWnd::WindowProc(msg, wParam, lParam);
    }
}

void CPngSliderBar::OnPaint(QPainter& dc) {
    if (!m_composite.isNull()) {
        dc.drawImage(QPoint(0, 0), m_composite);
    }
    if (!m_bFrameDebug) {
        return;
    }
    dc.setPen(CSkin::Color(0x0000FF));
    dc.setBrush(Qt::NoBrush);
    // The outline is pulled in by one pixel so its right and bottom edges fall inside the window.
    dc.drawRect(rect().adjusted(0, 0, -1, -1));
    std::vector<int> marks = m_thumb.ScalePos();
    // Without a scale, marks go every Length() / range pixels from 0. Range 0..10 on 200 pixels
    // gives 11 marks at 0, 20, …, 200. A step of 0, on a track shorter than the range, draws none.
    if (marks.empty() && m_nMax > m_nMin) {
        const int nStep = Length() / (m_nMax - m_nMin);
        for (int p = 0; nStep > 0 && p <= Length(); p += nStep) {
            marks.push_back(p);
        }
    }
    for (const int p : marks) {
        if (m_bVertical) {
            dc.drawLine(0, p, width() - 1, p);
        } else {
            dc.drawLine(p, 0, p, height() - 1);
        }
    }
}

}  // namespace pexon
