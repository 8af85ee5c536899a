// CPlaceholderDlg: the window the program shows until its main window is built. It carries
// the main window's title (so a second start finds it), shows the edition, the version and
// the device families the catalogue configures, and answers the activation of a second start
// (WM_TRAYICON, 515) by coming to the front. To be replaced by the main window.
#pragma once

#include "ui/framework/VxDialog.h"

#include <QImage>

#include <string>

namespace pexon {

// The families the catalogue configures ("Mouse, Keyboard"), or a note that there are none.
std::u16string ConfiguredFamilies();

class CPlaceholderDlg final : public CVxDialog {
    Q_OBJECT

public:
    CPlaceholderDlg();

    // The activations this window got (for a look from outside).
    int ActivationCount() const { return m_nActivations; }

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;

private:
    void OnInitDialog();

    QImage m_background;
    int m_nActivations = 0;
};

// The command id of its exit button.
inline constexpr int IDC_PLACEHOLDER_EXIT = 1000;

}  // namespace pexon
