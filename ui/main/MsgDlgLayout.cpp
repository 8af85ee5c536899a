/*
 * Computes where the message window goes and where its parts sit. The origin is centred on an
 * optional parent rectangle, with the screen as fallback. The button places are measured from the
 * client's right and bottom edges, so they follow its size. The caption, text and icon places are
 * fixed. FromEdges turns edges into Qt's left, top, width and height.
 */
#include "ui/main/MsgDlgLayout.h"

namespace pexon {
namespace {

// Rectangles given as left, top, right, bottom.
QRect FromEdges(int nLeft, int nTop, int nRight, int nBottom) {
    return QRect(nLeft, nTop, nRight - nLeft, nBottom - nTop);
}

int CentredOnScreen(int nScreen, int nWindow) {
    // Example: a screen 1920 wide and a window 520 wide give 700; a screen 500 wide and a window
    // 600 wide give 10.
    return nScreen - nWindow < 2 ? 10 : (nScreen - nWindow) / 2;
}

}  // namespace

QPoint MsgDlgOrigin(const std::optional<QRect>& parentRect, QSize screen, QSize window) {
    if (parentRect) {
        const int nX = parentRect->left() + (parentRect->width() - window.width()) / 2;
        const int nY = parentRect->top() + (parentRect->height() - window.height()) / 2;
        // Only the top-left corner is tested, so the window may still reach past the screen's
        // right or bottom edge.
        if (nX >= 0 && nX <= screen.width() && nY >= 0 && nY <= screen.height()) {
            return {nX, nY};
        }
    }
    return {CentredOnScreen(screen.width(), window.width()),
            CentredOnScreen(screen.height(), window.height())};
}

QRect MsgExitButtonRect(QSize client) {
    return FromEdges(client.width() - 36, 10, client.width() - 16, 25);
}

QPoint MsgSecondButtonPos(QSize client) { return {client.width() - 122, client.height() - 42}; }

QPoint MsgFirstButtonPos(QSize client, bool bOneButton) {
    if (bOneButton) {
        return MsgSecondButtonPos(client);
    }
    return {client.width() - 224, client.height() - 42};
}

QRect MsgEditRect(QSize image) {
    // Example: an image 520 wide gives a box from 60 to 460.
    const int nLeft = (image.width() - 400) / 2;
    return FromEdges(nLeft, 100, nLeft + 400, 124);
}

QRect MsgCaptionRect() { return FromEdges(12, 9, 112, 29); }

QRect MsgTextRect(bool bOneButton) {
    return bOneButton ? FromEdges(110, 98, 510, 118) : FromEdges(65, 75, 465, 95);
}

QPoint MsgIconPos() { return {45, 85}; }

}  // namespace pexon
