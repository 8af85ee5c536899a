// CSettingsPage: what the main window asks of every settings page and device picture it hosts.
// A page changes the current profile only by an edit through its host (CPageHost::Edit), at
// the moment the user commits a change, and keeps no copy of it: the main window has it show
// the profile again whenever another profile becomes current or someone else (another page,
// the mouse, an import, a restore) changed it, whether the page is visible or not.
#pragma once

#include "ui/framework/VxWnd.h"

namespace pexon {

class CSettingsPage : public CVxWnd {
public:
    using CVxWnd::CVxWnd;

    // Shows the current profile (another one became current, or its values changed).
    virtual void LoadProfile() = 0;
    // A modal window of the page is open (a colour picker): a picture stops animating.
    virtual void SetModalOpen(bool bOpen) { (void)bOpen; }
};

}  // namespace pexon
