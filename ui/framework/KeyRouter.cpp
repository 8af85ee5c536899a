#include "ui/framework/KeyRouter.h"

#include "ui/framework/KeyMapping.h"
#include "ui/framework/VxWnd.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace pexon {

namespace {

QPointer<CKeyRouter>& Router() {
    static QPointer<CKeyRouter> pRouter;
    return pRouter;
}

}  // namespace

void CKeyRouter::EnsureInstalled() {
    if (!Router() && QCoreApplication::instance()) {
        // The application owns the router; a new application object gets a new one.
        Router() = new CKeyRouter;
        QCoreApplication::instance()->installEventFilter(Router());
    }
}

bool CKeyRouter::IsPassedUp(const QEvent* pEvent, const QObject* pReceiver) {
    if (!Router()) {
        return false;
    }
    for (const Delivery& delivery : Router()->m_delivering) {
        if (delivery.pEvent == pEvent) {
            return delivery.pTarget != pReceiver;
        }
    }
    return false;
}

CKeyRouter::CKeyRouter() : QObject(QCoreApplication::instance()) {}

bool CKeyRouter::eventFilter(QObject* pWatched, QEvent* pEvent) {
    const QEvent::Type type = pEvent->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !pWatched->isWidgetType()) {
        return false;
    }
    const auto isThisEvent = [pEvent](const Delivery& delivery) { return delivery.pEvent == pEvent; };
    if (std::any_of(m_delivering.begin(), m_delivering.end(), isThisEvent)) {
        return false;
    }
    auto* pTarget = static_cast<QWidget*>(pWatched);
    std::vector<QPointer<CVxWnd>> chain;
    bool bRouted = false;
    for (QWidget* pWidget = pTarget; pWidget; pWidget = pWidget->parentWidget()) {
        if (auto* pWnd = qobject_cast<CVxWnd*>(pWidget); pWnd && pWnd->GetSafeHwnd()) {
            chain.emplace_back(pWnd);
            bRouted = bRouted || pWnd->IsKeyRouting();
        }
        if (pWidget->isWindow()) {
            break;
        }
    }
    if (!bRouted) {
        return false;  // no window on the way asked to see its controls' keys
    }
    const auto message = KeyMessageOf(*static_cast<QKeyEvent*>(pEvent));
    if (!message) {
        return false;
    }
    const QPointer<QWidget> pTargetAlive(pTarget);
    for (const QPointer<CVxWnd>& pWnd : chain) {
        if (pWnd && pWnd->PreTranslateMessage(message->msg, message->wParam, message->lParam)) {
            return true;
        }
    }
    if (!pTargetAlive) {
        return true;  // the key closed its own control
    }
    // Nobody kept it: deliver it now, marked so that this filter lets it through, and tell
    // Qt it is done so the event is not delivered (and pre-translated) twice.
    m_delivering.push_back({pEvent, pTarget});
    QCoreApplication::sendEvent(pTarget, pEvent);
    m_delivering.erase(std::find_if(m_delivering.begin(), m_delivering.end(), isThisEvent));
    pEvent->accept();
    return true;
}

}  // namespace pexon

