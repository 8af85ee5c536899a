// CLightPicture: a device picture on the main window that previews lighting. The skin's
// picture is laid over the part of the main background it stands on; a mask (the alpha of a
// skin file of the picture's size) says where light shows, and preview colours tint the
// picture there, blended as the light would: c·a/255 + p·(1 − a/255). A press on it drags the
// main window. The mouse picture and the pad picture are made from it.
//
// The animated preview runs on timer 800 at the effect's period. A step does nothing while a
// modal window or a colour picker of the main window is open (modalOpen, or the main window
// disabled by its modal window), and the timer stops while the picture or the main window is
// hidden; either way the animation goes on from where it stood.
//
// Painting is cheap enough to run whenever the window is open: the lit pixels (mask value not
// 0) are listed once when the picture is made, a step blends only those, and only the region
// the light covers is repainted, opaquely, so nothing under the picture is drawn again.
#pragma once

#include "platform/Types.h"
#include "ui/framework/VxWnd.h"

#include <QImage>
#include <QPoint>
#include <QRegion>

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace pexon {

inline constexpr std::uintptr_t kLightPreviewTimer = 800;

class CLightPicture : public CVxWnd {
    Q_OBJECT

public:
    explicit CLightPicture(QWidget* pParent);

    // ---- the lighting preview ----
    // The colour every pixel under the mask is tinted with (x, y in picture pixels), until
    // cleared; an empty function clears it. The picture is drawn again at once.
    using PreviewColours = std::function<ColorRef(int x, int y)>;
    void SetPreviewColours(PreviewColours colourAt);
    bool HasMask() const { return !m_lit.empty(); }

    // One animation step of the current preview, then the lit region is repainted. Nothing
    // happens while a modal window is open. Timer 800 calls it.
    void StepPreview();
    // Set by the main window while a colour picker or a modal window of its own is open.
    void SetModalOpen(bool bOpen) { m_bModalOpen = bOpen; }
    bool ModalOpen() const { return m_bModalOpen; }
    // Whether timer 800 runs now.
    bool PreviewRunning() const { return m_bTimer; }
    // How many steps the preview has made since it was set (tests, the benchmark).
    long StepsMade() const { return m_nSteps; }

    // What the picture shows: the normal composite, tinted where the mask says so.
    const QImage& Picture() const { return m_shown; }
    const QImage& NormalPicture() const { return m_normal; }
    // Where a step repaints.
    const QRegion& LitRegion() const { return m_litRegion; }

    // The blend of one pixel: colour c over picture pixel p with mask value a (0..255):
    // each channel c·a/255 + p·(1 − a/255), truncated.
    static QRgb Blend(ColorRef c, QRgb p, std::uint8_t a);
    // The picture drawn over the background it stands on.
    static QImage Composite(const QImage& background, const QImage& picture);

protected:
    // Lays the picture over the background, places the window at `at` with the picture's size
    // and loads the mask from the skin file. A missing mask is said and the picture works on
    // untinted; a mask of another size is said and the main window is asked to close (a
    // damaged skin pack): false then.
    bool SetPicture(QPoint at, const QImage& background, const QImage& picture, std::u16string_view maskFile);

    // ---- for the pictures' previews ----
    // Groups the lit pixels: group(x, y) names the colour a pixel takes in TintByGroup (a row
    // band, a light cell), -1 for none. Called once per picture.
    void GroupLitPixels(const std::function<int(int x, int y)>& group);
    // Tints every lit pixel with the colour of its group; a group past the span, or -1, takes
    // black.
    void TintByGroup(std::span<const ColorRef> colourOfGroup);
    // Takes the tint away.
    void Untint();
    // Where a step repaints: by default the bounding box of the lit pixels.
    void SetLitRegion(const QRegion& region) { m_litRegion = region; }
    // (Re)starts timer 800 with the period, or stops it for 0 or less.
    void RunPreviewTimer(int nIntervalMs);
    // One step of the picture's preview and its tint.
    virtual void OnPreviewStep() {}

    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;

private:
    struct LitPixel {
        std::uint32_t offset;  // in the picture, pixels from the top left
        std::int16_t x, y;
        std::int32_t group;
        std::uint8_t a;
    };

    bool LoadMask(std::u16string_view maskFile);
    void StartTimer();
    template <typename ColourOf>
    void TintWith(const ColourOf& colourOf);

    QImage m_normal;  // the background with the picture over it
    QImage m_shown;   // m_normal, tinted by the preview
    std::vector<LitPixel> m_lit;  // the pixels the mask lets light through, in row order
    QRegion m_litRegion;
    bool m_bOpaque = false;  // the composite covers the whole window
    bool m_bModalOpen = false;
    bool m_bTimer = false;   // timer 800 runs
    int m_nIntervalMs = 0;   // the preview's period, kept while hidden
    long m_nSteps = 0;
};

}  // namespace pexon
