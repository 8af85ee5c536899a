/*
 * Opens a dialog on the skin's picker background, and sets its title, size and centred place only
 * when that image loads.
 */
#include "ui/pages/picker/PickerWindow.h"

#include "ui/controls/Skin.h"
#include "ui/framework/VxDialog.h"

namespace pexon {

QImage OpenOnPickerBackground(CVxDialog& dlg) {
    QImage background = CSkin::Instance().Image(u"pickfundlg.png");
    if (background.isNull()) return background;
    dlg.SetWindowText(kTopWindowTitle);
    dlg.setFixedSize(background.size());
    CSkin::CentreOnOwner(dlg, dlg.GetOwner());
    return background;
}

}  // namespace pexon
