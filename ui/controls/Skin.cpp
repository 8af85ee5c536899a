/*
 * Gathers the look of the skinned windows behind one process-wide object: image files under
 * ProgramFolder/skins, decoded into premultiplied ARGB and kept per path; derived images such as
 * state sets, dimmed copies and tinted backgrounds; a program font built on first use; catalogue
 * colours read from gVar on each call; a line-edit style sheet; and window centring. gVar must
 * hold the program folder and colours before any lookup.
 */
#include "ui/controls/Skin.h"

#include "catalogue/GlobalVars.h"
#include "platform/Text.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace pexon {

namespace {


std::u16string StateName(std::u16string_view stem, std::u16string_view suffix) {
    std::u16string name(stem);
    name += suffix;
    name += u".png";
    return name;
}

// Formats a 0x00BBGGRR catalogue colour as a style-sheet rgb() value, e.g. 0x00332211 gives
// "rgb(17,34,51)".
QString Rgb(ColorRef clr) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(RedOf(clr)).arg(GreenOf(clr)).arg(BlueOf(clr));
}

}  // namespace

CSkin& CSkin::Instance() {
    static CSkin skin;
    return skin;
}

std::filesystem::path CSkin::Path(std::u16string_view name) const {
    return gVar.ProgramFolder / "skins" / std::filesystem::path(Utf16ToUtf8(name));
}

std::filesystem::path CSkin::MousePath(std::u16string_view name) const {
    return gVar.ProgramFolder / "skins" / "mouse" / std::filesystem::path(Utf16ToUtf8(name));
}

QImage CSkin::ImageFile(const std::filesystem::path& path) {
    QImage image(QString::fromStdString(path.string()));
    if (image.isNull()) return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// On a miss the file is decoded and stored, null results included, so a missing file is not read
// again until ClearImages; the map is mutable so const lookups can fill it.
QImage CSkin::Cached(const std::filesystem::path& path) const {
    const auto found = m_images.find(path);
    if (found != m_images.end()) return found->second;
    QImage image = ImageFile(path);
    m_images.emplace(path, image);
    return image;
}

QImage CSkin::Image(std::u16string_view name) const { return Cached(Path(name)); }

QImage CSkin::MouseImage(std::u16string_view name) const { return Cached(MousePath(name)); }

void CSkin::ClearImages() { m_images.clear(); }

// The "_ds" image is optional: when absent, images.disabled stays null and the caller chooses how
// to draw the disabled state.
StateImages CSkin::States(std::u16string_view stem) const {
    StateImages images = States(StateName(stem, u"_nr"), StateName(stem, u"_ov"),
                                StateName(stem, u"_dn"));
    const QImage disabled = Image(StateName(stem, u"_ds"));
    if (!disabled.isNull()) images.disabled = disabled;
    return images;
}

StateImages CSkin::States(std::u16string_view normal, std::u16string_view over,
                          std::u16string_view down) const {
    StateImages images;
    images.normal = Image(normal);
    images.over = Image(over);
    images.down = Image(down);
    return images;
}

// Painting at kDisabledOpacity onto a transparent canvas scales every pixel's alpha by 0.45, so a
// fully opaque pixel ends at about 45% coverage.
QImage CSkin::DimmedImage(const QImage& image) {
    if (image.isNull()) return {};
    // At less than half its opacity: the body of a disabled control fades towards the window
    // behind it, while its shape and colour stay recognisable.
    QImage dimmed(image.size(), QImage::Format_ARGB32_Premultiplied);
    dimmed.fill(Qt::transparent);
    QPainter dc(&dimmed);
    dc.setOpacity(kDisabledOpacity);
    dc.drawImage(QPoint(0, 0), image);
    dc.end();
    return dimmed;
}

QImage CSkin::CutBackground(const QImage& background, const QRect& rc) {
    if (background.isNull() || rc.isEmpty()) return {};
    QImage part(rc.size(), QImage::Format_ARGB32_Premultiplied);
    part.fill(Qt::transparent);
    QPainter dc(&part);
    // Source composition copies the background's pixels, alpha included, instead of blending them
    // over the transparent fill.
    dc.setCompositionMode(QPainter::CompositionMode_Source);
    dc.drawImage(QPoint(0, 0), background, rc);
    return part;
}

// Without a main background, the tint and frame go onto a transparent canvas, so the result still
// has rc's size. PopWndTrans is clamped into 0..255 before it becomes the alpha: 300 acts as 255
// (the tint covers fully) and a negative value as 0 (no tint).
QImage CSkin::PopWindowBackground(const QImage& mainBackground, const QRect& rc) const {
    if (rc.isEmpty()) return {};
    QImage image = CutBackground(mainBackground, rc);
    if (image.isNull()) {
        image = QImage(rc.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    QPainter dc(&image);
    QColor tint = Color(gVar.ClrPopWndBkg);
    tint.setAlpha(std::clamp<int>(gVar.PopWndTrans, 0, 255));
    dc.fillRect(image.rect(), tint);
    dc.setPen(Color(gVar.ClrPopWndFrame));
    dc.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

// Built on the first call into the mutable optional and returned by reference. The reference only
// lasts until SetFontFace or ReleaseFont resets the optional.
const QFont& CSkin::Font() const {
    if (!m_font) {
        const QString face = m_fontFace.empty()
                                 ? QString::fromLatin1(kFallbackFontFace)
                                 : QString::fromStdU16String(m_fontFace);
        m_font.emplace(face);
        m_font->setStyleHint(QFont::SansSerif);
        m_font->setPixelSize(kAppFontPixelSize);
        // The catalogue asks for a thin face (weight 90); on this desktop's fonts that picks an
        // extra-light cut whose small texts are barely visible, so the nearest legible weight
        // is used instead.
        m_font->setWeight(QFont::Normal);
    }
    return *m_font;
}

// Starts from a copy of the program font, so the face and style hint carry over; std::max raises a
// weight below Normal, such as Light, to Normal, while DemiBold or Bold pass through.
QFont CSkin::Font(int nPixelSize, QFont::Weight weight) const {
    QFont font = Font();
    font.setPixelSize(nPixelSize);
    font.setWeight(std::max(weight, QFont::Normal));
    return font;
}

void CSkin::SetFontFace(std::u16string_view face) {
    m_fontFace = std::u16string(face);
    m_font.reset();
}

void CSkin::ReleaseFont() { m_font.reset(); }

QColor CSkin::Color(ColorRef clr) { return QColor(RedOf(clr), GreenOf(clr), BlueOf(clr)); }

ColorRef CSkin::TextColor() const { return gVar.Txt_clr; }

TextColors CSkin::ButtonText() const {
    return {gVar.Btn_txt_clr_nr, gVar.Btn_txt_clr_ov, gVar.Btn_txt_clr_dn};
}

TextColors CSkin::MenuText() const {
    return {gVar.Menu_txt_clr_nr, gVar.Menu_txt_clr_ov, gVar.Menu_txt_clr_dn};
}

TextColors CSkin::ListText() const {
    // Lists have no hover colour of their own, so the normal colour is returned for over as well.
    return {gVar.LstBox_txt_clr_nr, gVar.LstBox_txt_clr_nr, gVar.LstBox_txt_clr_dn};
}

ColorRef CSkin::ListBackground() const { return gVar.LstBox_bkg_clr; }

ColorRef CSkin::ListItemFill() const { return gVar.LstBox_item_clr; }

int CSkin::ListTransparency() const { return gVar.ListTrans; }

bool CSkin::FrameDebug() const { return gVar.FrameDebug != 0; }

bool CSkin::ButtonTips() const { return gVar.BtnTips != 0; }

// A zero catalogue colour falls back to a fixed colour for text, selection and frame. %1 appears
// twice in the sheet, so the focused frame takes the text colour.
void CSkin::StyleField(QLineEdit& edit) const {
    const TextColors list = ListText();
    // A text colour as dark as the field would hide what is typed (an unset catalogue).
    const ColorRef text = TextColor() != 0 ? TextColor() : ColorRef(0xC8C8C8);
    const ColorRef selection = ListItemFill() != 0 ? ListItemFill() : ColorRef(0x646E00);
    const ColorRef frame = list.normal != 0 ? list.normal : ColorRef(0x505050);
    edit.setFont(Font());
    edit.setFrame(false);
    edit.setStyleSheet(QStringLiteral("QLineEdit { background: rgba(0,0,0,150); color: %1; "
                                      "border: 1px solid %2; border-radius: 3px; padding: 0 4px; "
                                      "selection-background-color: %3; }"
                                      "QLineEdit:focus { border-color: %1; }")
                           .arg(Rgb(text), Rgb(frame), Rgb(selection)));
}

void CSkin::CentreOnOwner(QWidget& window, const QWidget* pOwner) {
    const QWidget* pTop = pOwner ? pOwner->window() : nullptr;
    const QScreen* pScreen = nullptr;
    QRect area;
    if (pTop && pTop->isVisible()) {
        area = pTop->frameGeometry();
        pScreen = pTop->screen();
    }
    if (!pScreen) pScreen = QGuiApplication::primaryScreen();
    const QRect screen = pScreen ? pScreen->availableGeometry() : QRect();
    if (area.isEmpty()) area = screen;
    if (area.isEmpty()) return;
    const QSize size = window.size();
    // QRect::center rounds down, and the +1 restores exact centring: an area at (0,0) of 1920x1080
    // has centre (959,539), so a 400x300 window lands at (760,390), with 760 pixels free on each
    // side.
    QPoint at(area.center().x() - size.width() / 2 + 1, area.center().y() - size.height() / 2 + 1);
    if (!screen.isEmpty()) {
        // Keep the whole window on the screen (its title-less skin has no other handle).
        at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width())));
        at.setY(std::clamp(at.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height())));
    }
    window.move(at);
}

}  // namespace pexon
