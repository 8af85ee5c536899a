// Key messages pass the program's windows before they reach the control that has the
// keyboard focus, inside windows that asked for it (CVxWnd::EnableKeyRouting): from that control up to its top-level window, each window of the program
// gets PreTranslateMessage first and may keep the key (a message window in key-capture
// mode takes Enter and Escape from its edit box; the macro editor records every key while
// its trees have the focus). Installed once per application object, when the first window
// asks; keys of other windows pass it untouched.
#pragma once

#include <QObject>

#include <vector>

class QEvent;
class QWidget;

namespace pexon {

class CKeyRouter final : public QObject {
public:
    static void EnsureInstalled();
    // True for a key event that a control did not take and that is now travelling up to
    // pReceiver, one of the control's parents. A key belongs to the control with the focus:
    // its parent windows have seen it in PreTranslateMessage and get no key message.
    static bool IsPassedUp(const QEvent* pEvent, const QObject* pReceiver);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    CKeyRouter();

    struct Delivery {
        const QEvent* pEvent;
        const QObject* pTarget;
    };
    // Key events being delivered after their pre-translation, with the control they are
    // for; they pass this filter again on the way, and again for each parent they travel
    // up to.
    std::vector<Delivery> m_delivering;
};

}  // namespace pexon
