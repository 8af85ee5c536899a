// Sliders drawn from skin images: the track window CPngSliderBar shows the track picture over
// the parent's background, and the thumb CPngSlider, a child of the track, is dragged along
// it. Positions run from min to max; a value table makes position p stand for
// table[p − min] (the DPI steps of a sensor), and scale positions give the pixel centre of
// each position along the track instead of spreading them linearly.
//
// The parent of the track hears WM_SLIDER_TRACKING while the thumb is dragged across
// positions (live tracking) and WM_SLIDER_CHANGED when a value is committed; wParam is the
// value, lParam the slider id.
#pragma once

#include "ui/framework/VxWnd.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace pexon {

inline constexpr int kSliderMaxEntries = 250;
inline constexpr int kSliderBarCtrlId = 104;

class CPngSliderBar;

class CPngSlider : public CVxWnd {
    Q_OBJECT

public:
    explicit CPngSlider(CPngSliderBar& track);
    ~CPngSlider() override;

    void SetThumbImage(const QImage& image);
    void SetVertical(bool bVertical) { m_bVertical = bVertical; }
    void SetLiveTracking(bool bLive) { m_bLiveTracking = bLive; }
    void SetDraggable(bool bDraggable) { m_bDraggable = bDraggable; }
    void SetSliderId(int nId) { m_nSliderId = nId; }
    void SetRange(int nMin, int nMax);
    // The track's composite picture, drawn under the thumb; a non-zero colour (0x00BBGGRR)
    // fills the thumb's background instead.
    void SetBackground(const QImage* pComposite) { m_pComposite = pComposite; update(); }
    void SetBackgroundColor(std::uint32_t clr) { m_clrBk = clr; update(); }

    // Sets the position of value v (through the value table when there is one; a value not in
    // the table changes nothing) and, with bNotify, posts WM_SLIDER_CHANGED.
    void SetPos(int nValue, bool bNotify);
    // Moves to position nPos (outside min..max: min) and, with bNotify, posts
    // WM_SLIDER_CHANGED with its value.
    void SetPosition(int nPos, bool bNotify);
    int GetPos() const { return m_nPos; }
    // The table value of the current position, else the position, else 0.
    int GetValue() const { return ValueOf(m_nPos); }
    int ValueOf(int nPos) const;
    // The position whose centre is nearest to pixel c along the track.
    int PosFromPixel(int c) const;
    int PixelOf(int nPos) const;

    void SetScalePos(const std::vector<int>& scale);
    void SetValueTable(const std::vector<int>& values);
    const std::vector<int>& ScalePos() const { return m_scale; }
    bool IsDragging() const { return m_bDragging; }

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;

private:
    int TrackLength() const;
    int ThumbLength() const;
    int Along(QPoint p) const { return m_bVertical ? p.y() : p.x(); }
    void MoveThumbTo(int nOffset);  // thumb's leading edge along the track
    void Notify(std::uint32_t msg, int nValue);

    CPngSliderBar& m_track;
    bool m_bVertical = false;
    bool m_bLiveTracking = false;
    std::vector<int> m_values;
    std::vector<int> m_scale;
    const QImage* m_pComposite = nullptr;
    std::uint32_t m_clrBk = 0;
    int m_nSliderId = 0;
    QImage m_thumb;
    QPoint m_dragOrigin;  // screen position of the press
    int m_nDragStart = 0;  // thumb offset at the press
    bool m_bDragging = false;
    bool m_bDraggable = true;
    int m_nMin = 0;
    int m_nMax = 10;
    int m_nPos = 0;
    std::optional<int> m_nLastReported;
};

class CPngSliderBar : public CVxWnd {
    Q_OBJECT

public:
    explicit CPngSliderBar(QWidget* pParent = nullptr);
    ~CPngSliderBar() override;

    // Makes the slider: loads the track image (a missing one shows "File not exist: <path>"
    // and fails with 0), places the track at rcTrack in the parent, builds its picture from
    // rcBkg of the parent's background with the track image at imageOffset over it, sets
    // the range and moves the thumb to min. Returns 1.
    int Create(const QImage& thumb, const QImage* pParentBkg, int nMin, int nMax, int nSliderId,
               const std::filesystem::path& trackImage, QPoint imageOffset, bool bVertical,
               const QRect& rcBkg, const QRect& rcTrack);
    // The same with the general track "bar.png" / the DPI track "mouse/dpi-bar.png".
    int CreateBar(const QImage& thumb, const QImage* pParentBkg, int nMin, int nMax,
                  int nSliderId, QPoint imageOffset, bool bVertical, const QRect& rcBkg,
                  const QRect& rcTrack);
    int CreateDpiBar(const QImage& thumb, const QImage* pParentBkg, int nMin, int nMax,
                     int nSliderId, QPoint imageOffset, bool bVertical, const QRect& rcBkg,
                     const QRect& rcTrack);

    CPngSlider& Thumb() { return m_thumb; }
    void SetPos(int nValue, bool bNotify) { m_thumb.SetPos(nValue, bNotify); }
    int GetValue() const { return m_thumb.GetValue(); }
    void SetRange(int nMin, int nMax);
    void SetScalePos(const std::vector<int>& scale) { m_thumb.SetScalePos(scale); update(); }
    void SetValueTable(const std::vector<int>& values) { m_thumb.SetValueTable(values); }
    void SetNotifyOnClick(bool bNotify) { m_bNotifyOnClick = bNotify; }
    // A locked track ignores clicks (the thumb can still be dragged).
    void SetLocked(bool bLocked) { m_bLocked = bLocked; }
    void SetFrameDebug(bool bFrame) { m_bFrameDebug = bFrame; update(); }
    int GetSliderId() const { return m_nSliderId; }
    bool IsVertical() const { return m_bVertical; }
    int Length() const { return m_bVertical ? height() : width(); }

    // Lays nCount positions evenly on a track of length nLength for a thumb of nThumb
    // pixels: the first at nThumb/2, the last at nLength − nThumb/2, the rest spread with the
    // remainder going to the first gaps. Returns how many positions were laid (fewer than
    // nCount when they would not fit in order).
    static int average_scale_on_bar(std::vector<int>& scale, int nLength, int nThumb, int nCount);

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;

private:
    CPngSlider m_thumb;
    QImage m_composite;
    bool m_bVertical = false;
    bool m_bFrameDebug = false;
    int m_nSliderId = 0;
    int m_nMin = 0;
    int m_nMax = 10;
    bool m_bNotifyOnClick = false;
    bool m_bLocked = false;
};

}  // namespace pexon
