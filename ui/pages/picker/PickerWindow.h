// What the function picker and the macro chooser share as windows.
#pragma once

#include <QImage>

namespace pexon {

class CVxDialog;

// Gives the opening window its background "pickfundlg.png", the skinned dialogs' title, the
// background's size and a place centred on its owner. A null image when the skin has no
// background (the window then closes itself).
QImage OpenOnPickerBackground(CVxDialog& dlg);

}  // namespace pexon
