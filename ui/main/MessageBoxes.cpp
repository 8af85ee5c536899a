/*
 * Wraps CMsgDlg in three fixed modes, each building a dialog on the stack, running it modally and
 * mapping its result.
 */
#include "ui/main/MessageBoxes.h"

#include "ui/main/MsgDlg.h"

namespace pexon {

int ShowMsg(QWidget* pParent, std::u16string_view text) {
    CMsgDlg dlg;
    dlg.SetMode(kMsgModeMessage);
    dlg.SetMessage(text);
    // Any close but OK reports IDCANCEL.
    return dlg.DoModal(pParent) == IDOK ? IDOK : IDCANCEL;
}

int ConfirmMsg(QWidget* pParent, std::u16string_view text) {
    CMsgDlg dlg;
    dlg.SetMode(kMsgModeConfirm);
    dlg.SetMessage(text);
    return dlg.DoModal(pParent) == IDOK ? 1 : 0;
}

int InputMsg(QWidget* pParent, std::u16string_view prompt, std::u16string& out, int nMaxChars) {
    CMsgDlg dlg;
    dlg.SetMode(kMsgModeText);
    dlg.SetMessage(prompt);
    // Zero or less keeps the dialog's default limit.
    if (nMaxChars > 0) dlg.SetInputLimit(nMaxChars);
    if (dlg.DoModal(pParent) != IDOK) {
        return 0;
    }
    out = dlg.GetInputText();
    return 1;
}

}  // namespace pexon
