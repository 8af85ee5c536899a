// CLedPadDlg_Std: the mouse pad's lighting page. Its effects 0 to 10 and the controls each
// shows are fixed; the pad has no colour-cycle option. The main window hosts it in the page
// area. With the catalogue's ShowEffect on, the pad picture previews the effect.
#pragma once

#include "ui/pages/lighting/LedDlg.h"

namespace pexon {

class CPadMarkDlg;

inline constexpr int kPadLedEffects = kPadLightEffects;
inline constexpr int kPadLedClockwise = int(kPadLightClockwise);
inline constexpr int kPadLedAnticlockwise = int(kPadLightAnticlockwise);

class CLedPadDlg_Std final : public CLedDlg {
    Q_OBJECT

public:
    explicit CLedPadDlg_Std(CPageHost& host, QWidget* pParent = nullptr);

    // The pad picture that previews the page's effect; null: none.
    void SetPicture(CPadMarkDlg* pPicture) { m_pPicture = pPicture; }

protected:
    void Preview() override;

private:
    CPadMarkDlg* m_pPicture = nullptr;
};

}  // namespace pexon
