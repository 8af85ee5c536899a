// Quillet's dialog: never shown; its initialisation waits for the installer, records the
// installed size and closes the dialog, which ends the program.
#pragma once

#include "installer/QuilletEnv.h"
#include "installer/window/Dialog.h"

#include <chrono>
#include <string_view>

namespace pexon::quillet {

// The installer has written its uninstall entry by the time this has passed...
inline constexpr std::chrono::milliseconds kStartWait{3000};
// ...unless its setup wizard is still open, which may still be writing it.
inline constexpr std::chrono::milliseconds kWizardWait{10000};
inline constexpr std::u16string_view kSetupWizardClass = u"TWizardForm";

class CQuilletDlg : public CDialog {
public:
    explicit CQuilletDlg(QuilletEnv& env);

protected:
    // Does the whole job: system menu entry and icons, the waits, the registry write, and
    // WM_CLOSE posted to itself so that the modal loop ends.
    bool OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnWindowPosChanging(WINDOWPOS* pPos);
    void OnSysCommand(UINT nID, LPARAM lParam);
    HICON OnQueryDragIcon() const;

    QuilletEnv& m_env;
    HICON m_hIcon;
};

}  // namespace pexon::quillet
