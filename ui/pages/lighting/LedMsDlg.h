// CLedMsDlg_8832Std: the mouse's lighting page. Its effects are the catalogue's mouse lighting
// modes 1 to 12 (effect numbers 0 to 11); each mode says which controls its effect shows
// (LightControlsOf).
// The main window hosts it under the second mouse tab. With the catalogue's ShowEffect on, the
// mouse picture previews the effect.
#pragma once

#include "ui/pages/lighting/LedDlg.h"

namespace pexon {

class CKeyMarkDlg;

inline constexpr int kMsLedEffects = kMouseLightEffects;
inline constexpr int kMsLedUp = int(kMouseLightUp);
inline constexpr int kMsLedDown = int(kMouseLightDown);

class CLedMsDlg_8832Std final : public CLedDlg {
    Q_OBJECT

public:
    explicit CLedMsDlg_8832Std(CPageHost& host, QWidget* pParent = nullptr);

    // The mouse picture that previews the page's effect; null: none.
    void SetPicture(CKeyMarkDlg* pPicture) { m_pPicture = pPicture; }

protected:
    void Preview() override;

private:
    CKeyMarkDlg* m_pPicture = nullptr;
};

}  // namespace pexon
