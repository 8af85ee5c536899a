// Plain message boxes in the GUI: the catalogue's start-up errors and PlainInfo appear as
// modal boxes with an OK button, the icon following the caption ("Error", "Warning",
// otherwise information). A box asked for from another thread is shown on the window
// thread while the asking thread waits.
#pragma once

namespace pexon {

// Installs the GUI handler of plain boxes. Call once the application object exists.
void InstallGuiPlainBoxes();

}  // namespace pexon
