// CLightPicture: a device picture on the main window that previews lighting. The skin's
// picture is laid over the part of the main background it stands on; a mask (the alpha of a
// skin file of the picture's size) says where light shows, and preview colours tint the
// picture there, blended as the light would: c·a/255 + p·(1 − a/255). A press on it drags the
// main window. The mouse picture and the pad picture are made from it.
#pragma once

#include "platform/Types.h"
#include "ui/framework/VxWnd.h"

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace pexon {

class CLightPicture : public CVxWnd {
    Q_OBJECT

public:
    explicit CLightPicture(QWidget* pParent);

    // ---- the lighting preview ----
    // The colour every pixel under the mask is tinted with (x, y in picture pixels), until
    // cleared; an empty function clears it. The picture is drawn again at once.
    using PreviewColours = std::function<ColorRef(int x, int y)>;
    void SetPreviewColours(PreviewColours colourAt);
    bool HasMask() const { return !m_mask.empty(); }

    // What the picture shows: the normal composite, tinted where the mask says so.
    const QImage& Picture() const { return m_shown; }
    const QImage& NormalPicture() const { return m_normal; }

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
    void OnPaint(QPainter& dc) override;

private:
    bool LoadMask(std::u16string_view maskFile);
    void Tint();

    QImage m_normal;  // the background with the picture over it
    QImage m_shown;   // m_normal, tinted by the preview
    std::vector<std::uint8_t> m_mask;  // the mask file's alpha, one byte per pixel
    PreviewColours m_colourAt;
};

}  // namespace pexon
