// A dialog window that runs modally: DoModal initialises it, shows it and handles its
// messages until EndDialog.
#pragma once

#include "installer/window/Window.h"

#include <cstdint>
#include <string_view>

namespace pexon::quillet {

// The fixed description of a dialog: its resource id, caption and font.
struct DialogTemplate {
    unsigned nId;
    std::u16string_view caption;
    std::u16string_view fontName;
};

class CDialog : public CWindow {
public:
    explicit CDialog(const DialogTemplate& dialogTemplate);

    // Creates the window, sends WM_INITDIALOG, shows the window and handles its queued
    // messages until EndDialog; destroys the window and gives EndDialog's result.
    std::intptr_t DoModal();
    // Ends the modal loop after the message being handled.
    void EndDialog(std::intptr_t nResult);

    const DialogTemplate& Template() const { return m_template; }

protected:
    // Called once the window exists, before it is shown. Gives true when the dialog leaves the
    // focus to the system.
    virtual bool OnInitDialog();
    // WM_INITDIALOG runs OnInitDialog; WM_CLOSE and the IDOK / IDCANCEL commands end the
    // dialog; anything else goes to the window's default handling.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    const DialogTemplate& m_template;
    bool m_bEnded = false;
    std::intptr_t m_nResult = 0;
};

}  // namespace pexon::quillet
