#include "ui/main/MessageBoxes.h"

#include "ui/main/MsgDlg.h"

namespace pexon {

int ShowMsg(QWidget* pParent, std::u16string_view text) {
    CMsgDlg dlg;
    dlg.SetMode(kMsgModeMessage);
    dlg.SetMessage(text);
    return dlg.DoModal(pParent) == IDOK ? IDOK : IDCANCEL;
}

int ConfirmMsg(QWidget* pParent, std::u16string_view text) {
    CMsgDlg dlg;
    dlg.SetMode(kMsgModeConfirm);
    dlg.SetMessage(text);
    return dlg.DoModal(pParent) == IDOK ? 1 : 0;
}

int InputMsg(QWidget* pParent, std::u16string_view prompt, std::u16string& out) {
    CMsgDlg dlg;
    dlg.SetMode(kMsgModeText);
    dlg.SetMessage(prompt);
    if (dlg.DoModal(pParent) != IDOK) {
        return 0;
    }
    out = dlg.GetInputText().substr(0, kMsgInputMaxChars);
    return 1;
}

}  // namespace pexon
