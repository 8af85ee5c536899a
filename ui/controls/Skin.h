// CSkin: everything a skinned window draws with, in one place. Images by name from the
// skin folder beside the program ("skins/<name>", the mouse pictures from
// "skins/mouse/<name>"), state images ("_nr", "_ov", "_dn", and a disabled one), the
// program font and its sizes, the text colours of the catalogue, the look of edit fields,
// centring a window on its owner and the background of a window that floats over the main
// window. Controls and pages take their look from here and never read images, fonts or
// colours on their own.
//
// The skin reads the catalogue's colours and the program folder from gVar when asked, so a
// test that sets gVar sees its values at once. Images are decoded once per path and shared
// (QImage copies are cheap); a missing or unreadable image is null and counts as absent.
#pragma once

#include "platform/Types.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class QLineEdit;
class QWidget;

namespace pexon {

// The face the program font falls back to when the catalogue names none; the system puts a
// sans-serif face in its place.
inline constexpr const char* kFallbackFontFace = "MS Shell Dlg";
inline constexpr int kAppFontPixelSize = 14;

// The three (or four) images of a control's states.
struct StateImages {
    QImage normal;    // "_nr"
    QImage over;      // "_ov"
    QImage down;      // "_dn": pressed, or ticked for a check box
    QImage disabled;  // drawn while disabled; null where the pack has none (the control then
                      // shows its state's image dimmed)
    // All three of normal, over and down are there (a control is made only then).
    bool Complete() const { return !normal.isNull() && !over.isNull() && !down.isNull(); }
};

// Text colours of one kind of control, 0x00BBGGRR.
struct TextColors {
    ColorRef normal = 0;
    ColorRef over = 0;
    ColorRef down = 0;
};

class CSkin {
public:
    // The program's skin.
    static CSkin& Instance();

    // ---- images ----
    std::filesystem::path Path(std::u16string_view name) const;       // skins/<name>
    std::filesystem::path MousePath(std::u16string_view name) const;  // skins/mouse/<name>
    QImage Image(std::u16string_view name) const;
    QImage MouseImage(std::u16string_view name) const;
    // Any image file (an icon beside a macro folder), decoded the same way; not cached.
    static QImage ImageFile(const std::filesystem::path& path);
    // "<stem>_nr.png", "<stem>_ov.png", "<stem>_dn.png" and, where the pack has one,
    // "<stem>_ds.png".
    StateImages States(std::u16string_view stem) const;
    // The same for three images named one by one.
    StateImages States(std::u16string_view normal, std::u16string_view over,
                       std::u16string_view down) const;
    // An image drawn dimmed, as a disabled control shows it.
    static constexpr qreal kDisabledOpacity = 0.45;
    static QImage DimmedImage(const QImage& image);
    // Forgets every decoded image (a test that redraws its skin folder).
    void ClearImages();

    // ---- backgrounds ----
    // The part rc of a background image, as a control placed at rc sees it (transparent
    // where rc leaves the image); null when there is no background.
    static QImage CutBackground(const QImage& background, const QRect& rc);
    // The background of a window that floats over the main window: the part rc of the main
    // window's background, tinted with ClrPopWndBkg at alpha PopWndTrans, framed with a
    // one-pixel ClrPopWndFrame rectangle. rc's size even where it leaves the background.
    QImage PopWindowBackground(const QImage& mainBackground, const QRect& rc) const;

    // ---- fonts ----
    // The program font (AppFont): the catalogue's FontName at 14 pixels once start-up has
    // made it, else a legible sans-serif. Weights too light to read are raised to normal.
    const QFont& Font() const;
    // The program font at another pixel size and weight.
    QFont Font(int nPixelSize, QFont::Weight weight = QFont::Normal) const;
    // Start-up: the catalogue's face name (empty: the fallback face).
    void SetFontFace(std::u16string_view face);
    // Drops the font before the application object goes (made again on the next use).
    void ReleaseFont();

    // ---- colours ----
    static QColor Color(ColorRef clr);  // 0x00BBGGRR → opaque Qt colour
    ColorRef TextColor() const;          // Txt_clr: labels and window texts
    TextColors ButtonText() const;       // Btn_txt_clr_nr/_ov/_dn
    TextColors MenuText() const;         // Menu_txt_clr_nr/_ov/_dn
    TextColors ListText() const;         // LstBox_txt_clr_nr, _dn (over = normal)
    ColorRef ListBackground() const;     // LstBox_bkg_clr
    ColorRef ListItemFill() const;       // LstBox_item_clr: selected and hot rows
    int ListTransparency() const;        // ListTrans: 0 opaque fill, else the parent shows
    bool FrameDebug() const;             // FrameDebug: frame every control in red
    bool ButtonTips() const;             // BtnTips

    // ---- edit fields ----
    // Gives a line edit the skin's field look: dark translucent fill, a one-pixel frame in
    // the list colours, the program font, the text colour; no white system box.
    void StyleField(QLineEdit& edit) const;

    // ---- placing windows ----
    // Centres a top-level window on its owner (or on the owner's screen, or the primary
    // screen without one), kept inside the screen's available area.
    static void CentreOnOwner(QWidget& window, const QWidget* pOwner);

private:
    CSkin() = default;
    QImage Cached(const std::filesystem::path& path) const;

    mutable std::map<std::filesystem::path, QImage> m_images;
    std::u16string m_fontFace;
    mutable std::optional<QFont> m_font;
};

}  // namespace pexon
