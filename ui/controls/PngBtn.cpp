/*
 * Draws an image button that acts as a push button, check box or radio button, with an optional
 * icon, text and a cut of the parent's background behind it. Create takes the state images either
 * from skin files or from the descriptor, sets the button's geometry, applies the skin's colours
 * and font, and shows the button; until then it stays hidden. WindowProc keeps hover,
 * pressed-here, held and ticked flags from mouse messages, and OnPaint turns these flags and the
 * enabled state into one image, one text colour and a press offset. A full click, pressed and
 * released inside the button, sends BN_CLICKED to the parent.
 */
#include "ui/controls/PngBtn.h"

#include "ui/framework/MessageParams.h"

#include <QEvent>
#include <QPainter>
#include <QString>

#include <string>

namespace pexon {

namespace {


QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// How strongly the text of a disabled button without a disabled image shows.
constexpr qreal kDimmedTextOpacity = 0.5;

// An empty rc copies the whole image; a null image, or a copy of zero width, gives a null image,
// which the paint skips. Copies are converted to premultiplied ARGB.
QImage CopyPart(const QImage& image, const QRect& rc) {
    if (image.isNull()) {
        return {};
    }
    QImage part = rc.isEmpty() ? image.copy() : image.copy(rc);
    if (part.width() == 0) {
        return {};
    }
    return part.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

CPngBtn::CPngBtn(QWidget* pParent) : CVxWnd(pParent) {
    // Until it is created with its images a button takes no room and shows nothing.
    hide();
}

CPngBtn::~CPngBtn() = default;

void CPngBtn::ApplyCreateDefaults(const BtnDesc& desc) {
    const CSkin& skin = CSkin::Instance();
    const TextColors colors = skin.ButtonText();
    m_clrNormal = colors.normal;
    m_clrOver = colors.over;
    m_clrDown = colors.down;
    m_bCheckBox = desc.kind != BtnKind::Push;
    m_bRadio = desc.kind == BtnKind::Radio;
    m_nGroup = desc.nGroup;
    m_bFrameDebug = skin.FrameDebug();
    m_pFont = &skin.Font();
    if (desc.nId != 0) SetDlgCtrlID(desc.nId);
    if (!desc.text.empty()) SetText(desc.text, desc.nIndent);
}

int CPngBtn::Create(const BtnDesc& desc) {
    const CSkin& skin = CSkin::Instance();
    StateImages images = desc.images;
    QRect rc = desc.rc;
    // A stem or a normal-image file name means the images come from the skin; otherwise
    // desc.images and desc.rc are used as given, size included.
    const bool bFromFiles = !desc.stem.empty() || !desc.normal.empty();
    if (bFromFiles) {
        images = !desc.stem.empty() ? skin.States(desc.stem)
                                    : skin.States(desc.normal, desc.over, desc.down);
        // An incomplete set leaves the button hidden with m_bCreated false, yet Create still
        // reports success.
        if (!images.Complete()) {
            // The page works on without this button.
            return 1;
        }
        // The normal image sets the size, so only the position of desc.rc is used on this path.
        rc.setSize(images.normal.size());
    }
    setGeometry(rc);
    // Without a disabled image the paint shows the state's image dimmed.
    SetImages(QRect(), images.normal, images.over, images.down, images.disabled);
    // Geometry is set before SetBackground below because the background cut is taken at the
    // button's current position.
    ApplyCreateDefaults(desc);
    if (desc.bTip && !desc.tip.empty()) {
        SetToolTip(desc.tip);
    }
    if (desc.pParentBkg) {
        SetBackground(*desc.pParentBkg, desc.bkgOffset);
    }
    m_bCreated = true;
    show();
    return 1;
}

void CPngBtn::SetImages(const QRect& rc, const QImage& normal, const QImage& over,
                        const QImage& down, const QImage& disabled) {
    m_normal = CopyPart(normal, rc);
    m_over = CopyPart(over, rc);
    m_down = CopyPart(down, rc);
    m_disabled = CopyPart(disabled, rc);
    // The dimmed copies are remade on every image change so they always match the current normal
    // and down images.
    m_dimmedNormal = CSkin::DimmedImage(m_normal);
    m_dimmedDown = CSkin::DimmedImage(m_down);
    update();
}

bool CPngBtn::SetImages(std::u16string_view stem) {
    const StateImages images = CSkin::Instance().States(stem);
    // The current disabled image is kept. The images found are applied even when the set is
    // incomplete; the return value is false in that case.
    SetImages(QRect(), images.normal, images.over, images.down, m_disabled);
    return images.Complete();
}

void CPngBtn::UntickGroup() {
    const QWidget* pParent = parentWidget();
    if (!pParent) return;
    for (CPngBtn* pOther : pParent->findChildren<CPngBtn*>(Qt::FindDirectChildrenOnly)) {
        // Only direct children of the same parent that are radio buttons in the same group are
        // unticked; SetTicked repaints only the ones that change.
        if (pOther != this && pOther->m_bRadio && pOther->m_nGroup == m_nGroup) {
            pOther->SetTicked(false);
        }
    }
}

void CPngBtn::SetIcon(const QImage& icon, int nLeft) {
    m_icon = CopyPart(icon, QRect());
    m_nIconLeft = nLeft;
    update();
}

void CPngBtn::SetBackground(const QImage& parentBkg, QPoint bkgOffset) {
    // The button's rectangle in the background image's own coordinates.
    m_background = CSkin::CutBackground(parentBkg, QRect(pos() - bkgOffset, size()));
    update();
}

void CPngBtn::SetText(std::u16string_view text, int nIndent) {
    m_text.assign(text);
    m_nIndent = nIndent;
    update();
}

void CPngBtn::SetTextRect(std::optional<QRect> rc) {
    m_textRect = rc;
    update();
}

void CPngBtn::SetTextColors(ColorRef normal, ColorRef over, ColorRef down) {
    m_clrNormal = normal;
    m_clrOver = over;
    m_clrDown = down;
    update();
}

void CPngBtn::SetFont(const QFont* pFont) {
    m_pFont = pFont;
    update();
}

void CPngBtn::SetTicked(bool bTicked) {
    if (m_bTicked == bTicked) {
        return;
    }
    m_bTicked = bTicked;
    update();
}

void CPngBtn::SetToolTip(std::u16string_view text) {
    m_tip.assign(text);
    setToolTip(ToQString(text));
}

void CPngBtn::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::EnabledChange && !IsWindowEnabled()) {
        // A disabled button gets no mouse messages, so it would never see the pointer leave.
        m_bHover = false;
        m_bHeld = false;
    }
    CVxWnd::changeEvent(pEvent);
}

std::intptr_t CPngBtn::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEMOVE: {
        const bool bInside = rect().contains(ParamX(lParam), ParamY(lParam));
        bool bChanged = false;
        if (!m_bHover && bInside) {
            m_bHover = true;
            bChanged = true;
        }
        // While held, the button looks pressed only with the pointer over it.
        if ((wParam & MK_LBUTTON) && m_bHeld != bInside && m_bPressedHere) {
            m_bHeld = bInside;
            bChanged = true;
        }
        if (bChanged) {
            update();
        }
        return 0;
    }
    case WM_MOUSELEAVE:
        if (m_bHover) {
            m_bHover = false;
            update();
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A fast second click is a click too.
        m_bPressedHere = true;
        m_bHeld = true;
        // A radio button is ticked on press and never unticked by clicking it again; a check box
        // with auto-toggle flips on press, not on release.
        if (m_bRadio && !m_bTicked) {
            m_bTicked = true;
            UntickGroup();
        } else if (m_bCheckBox && !m_bRadio && m_bAutoToggle) {
            m_bTicked = !m_bTicked;
        }
        update();
        return 0;
    case WM_LBUTTONUP: {
        // The click counts only when the release is inside the button, so dragging off before
        // releasing cancels it; the press flags are cleared either way.
        const bool bClick = m_bPressedHere && rect().contains(ParamX(lParam), ParamY(lParam));
        m_bPressedHere = false;
        m_bHeld = false;
        update();
        if (bClick) {
            SendCommandToParent(BN_CLICKED);
        }
        return 0;
    }
    default:
        return CVxWnd::WindowProc(msg, wParam, lParam);
    }
}

void CPngBtn::OnPaint(QPainter& dc) {
    // A non-empty m_clip narrows painting further than the widget's own region.
    if (!m_clip.isEmpty()) {
        dc.setClipRegion(m_clip, Qt::IntersectClip);
    }
    if (!m_background.isNull()) {
        dc.drawImage(QPoint(0, 0), m_background);
    }

    const bool bDisabled = !IsWindowEnabled();
    const bool bHeldOffset = m_bHeld && m_bPressOffset;
    const QImage* pImage = &m_normal;
    ColorRef clrText = m_clrNormal;
    bool bShift = false;
    // For check boxes the order is: ticked and disabled, ticked, hover, disabled, then normal.
    // Only the ticked image moves with the press offset.
    if (m_bCheckBox) {
        if (m_bTicked && bDisabled) {
            pImage = &m_disabled;
        } else if (m_bTicked) {
            pImage = &m_down;
            clrText = m_clrDown;
            bShift = bHeldOffset;
        } else if (m_bHover) {
            pImage = &m_over;
            clrText = m_clrOver;
        } else if (bDisabled) {
            pImage = &m_disabled;
        }
    } else {
        // For push buttons the order is: ticked (shown as down even when disabled), held, hover,
        // disabled, then normal.
        if (m_bTicked) {
            pImage = &m_down;
            clrText = m_clrDown;
        } else if (m_bHeld) {
            pImage = &m_down;
            clrText = m_clrDown;
            bShift = bHeldOffset;
        } else if (m_bHover) {
            pImage = &m_over;
            clrText = m_clrOver;
        } else if (bDisabled) {
            pImage = &m_disabled;
        }
    }
    // The press offset moves the image one pixel left and one pixel down.
    const QPoint shift = bShift ? QPoint(-1, 1) : QPoint(0, 0);
    // Buttons made from skin files have no disabled image of their own; without this they
    // would lose their whole body and show bare text. They show the image of their state,
    // greyed and dimmed, instead.
    // Its text is dimmed with it: on the dark skins a faded body alone under bright text
    // hardly told a disabled button from a normal one.
    bool bDimText = false;
    if (pImage == &m_disabled && m_disabled.isNull()) {
        pImage = m_bTicked ? &m_dimmedDown : &m_dimmedNormal;
        bDimText = true;
    }

    // The icon is drawn before the state image, so the image lies over it; check boxes never draw
    // the icon.
    if (!m_bCheckBox && !m_icon.isNull()) {
        const int nLeft = m_nIconLeft - (bHeldOffset ? 1 : 0);
        dc.drawImage(QPoint(nLeft, (height() - m_icon.height()) / 2), m_icon);
    }
    if (!pImage->isNull()) {
        dc.drawImage(shift, *pImage);
    }

    if (!m_text.empty()) {
        dc.setFont(m_pFont ? *m_pFont : CSkin::Instance().Font());
        dc.setPen(CSkin::Color(clrText));
        if (bDimText) dc.setOpacity(kDimmedTextOpacity);
        QRect rcText = m_textRect.value_or(rect());
        rcText.setLeft(rcText.left() + m_nIndent);
        if (bHeldOffset) {
            rcText.translate(-1, 1);
        }
        std::uint32_t nFormat = m_nFormat;
        // Format 0 selects the default: one line, centred vertically, cut with an ellipsis,
        // centred horizontally when there is no indent and left-aligned after a positive one.
        if (nFormat == 0) {
            nFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOCLIP | DT_WORDBREAK |
                      (m_nIndent <= 0 ? DT_CENTER : DT_LEFT);
        }
        DrawTextFormatted(dc, m_text, rcText, nFormat);
        // Opacity is reset so the debug frame below is drawn at full strength.
        dc.setOpacity(1.0);
    }

    // Outlines the button's bounds when the skin's frame-debug setting was on at Create.
    if (m_bFrameDebug) {
        dc.setPen(CSkin::Color(0xFF000A));
        dc.setBrush(Qt::NoBrush);
        dc.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

}  // namespace pexon
