// CSettingsPage: what the main window asks of every settings page and device picture it hosts.
// A page edits the current profile through its host (CPageHost) and keeps no copy of it: it
// shows the profile again when the main window selects another one or restores defaults, and
// writes what it still holds back (a slider being dragged, a field being typed in) before the
// main window applies or saves.
#pragma once

#include "ui/framework/VxWnd.h"

namespace pexon {

class CSettingsPage : public CVxWnd {
public:
    using CVxWnd::CVxWnd;

    // Shows the current profile (another one became current, or its values changed).
    virtual void LoadProfile() = 0;
    // Writes the edits the page still holds into the current profile.
    virtual void StoreProfile() {}
    // A modal window of the page is open (a colour picker): a picture stops animating.
    virtual void SetModalOpen(bool bOpen) { (void)bOpen; }
};

}  // namespace pexon
