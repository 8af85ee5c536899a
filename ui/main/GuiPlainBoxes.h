// Plain message boxes in the GUI: the catalogue's start-up errors, PlainInfo and the device
// errors appear as modal boxes with an OK button, the icon following the caption ("Error",
// "Warning", otherwise information).
//
// Two ways in (platform/PlainBox.h):
// - PlainBox on the window thread shows the box at once. From another thread it is shown on
//   the window thread while the asking thread waits (no worker code asks that way).
// - PostPlainBox (apply workers, anything the window thread may be waiting for) never waits:
//   the box is queued and the plain-box window, a hidden window of the window table made by
//   InstallGuiPlainBoxes and registered with SetPlainBoxWindow, is posted
//   WM_PLAIN_BOX_POSTED. When that message arrives it takes the queue and shows the boxes one
//   after another, oldest first; a box posted while one is open waits for it.
#pragma once

#include "platform/WindowMessages.h"

namespace pexon {

// Installs the GUI handler of plain boxes and makes the plain-box window. Call once the
// application object exists, on the window thread; calling it again changes nothing. The
// window goes (and unregisters) when the application object goes.
void InstallGuiPlainBoxes();

// The plain-box window (kNoWindow before InstallGuiPlainBoxes or without an application).
HWND GuiPlainBoxWindow();

// Shows every posted box now, oldest first (window thread): what the plain-box window does on
// WM_PLAIN_BOX_POSTED. Boxes posted while these are open are shown after them.
void ShowPostedPlainBoxes();

}  // namespace pexon
