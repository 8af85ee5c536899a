// Where the message window and its parts go. The window takes the size of its background
// image; the parts sit at fixed places measured from its corners.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace pexon {

// Centred on the parent's rectangle (screen coordinates); when that puts the left edge
// outside 0..screen width or the top edge outside 0..screen height, or there is no parent,
// centred on the screen, where a coordinate that still does not fit becomes 10.
QPoint MsgDlgOrigin(const std::optional<QRect>& parentRect, QSize screen, QSize window);

// The close button in the top right corner.
QRect MsgExitButtonRect(QSize client);
// Top-left corners of the first (OK) and second (Cancel) buttons; a one-button message puts
// its OK button where the second button sits.
QPoint MsgFirstButtonPos(QSize client, bool bOneButton);
QPoint MsgSecondButtonPos(QSize client);
// The edit box of the input modes, 400 pixels wide, centred under the prompt.
QRect MsgEditRect(QSize image);

// Text areas: the caption in the title bar, the message beside the icon of a one-button
// message or above the edit box and buttons otherwise.
QRect MsgCaptionRect();
QRect MsgTextRect(bool bOneButton);
QPoint MsgIconPos();

}  // namespace pexon
