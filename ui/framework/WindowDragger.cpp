#include "ui/framework/WindowDragger.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace pexon {
namespace {

QPointer<CWindowDragger>& Current() {
    static QPointer<CWindowDragger> pCurrent;
    return pCurrent;
}

}  // namespace

void CWindowDragger::Begin(QWidget* pWindow, QPointF pressGlobal) {
    if (!pWindow || !QCoreApplication::instance()) {
        return;
    }
    pWindow = pWindow->window();
    if (Current()) {
        Current()->End();
    }
    if (QWindow* pNative = pWindow->windowHandle(); pNative && pNative->startSystemMove()) {
        return;
    }
    // The application owns the dragger and deletes it when the move ends.
    Current() = new CWindowDragger(pWindow, pressGlobal);
}

bool CWindowDragger::IsDragging() { return !Current().isNull(); }

CWindowDragger::CWindowDragger(QWidget* pWindow, QPointF pressGlobal)
    : QObject(QCoreApplication::instance()),
      m_pWindow(pWindow),
      m_windowStart(pWindow->pos()),
      m_pressGlobal(pressGlobal) {
    QCoreApplication::instance()->installEventFilter(this);
}

void CWindowDragger::End() {
    QCoreApplication::instance()->removeEventFilter(this);
    Current() = nullptr;
    deleteLater();
}

bool CWindowDragger::eventFilter(QObject* pWatched, QEvent* pEvent) {
    // Pointer events are taken only once they reach a widget, after the native window has
    // kept its own track of the buttons, so its next press starts clean.
    if (!pWatched->isWidgetType()) {
        return false;
    }
    const QEvent::Type type = pEvent->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) {
        return false;
    }
    const auto* pMouse = static_cast<const QMouseEvent*>(pEvent);
    if (!m_pWindow || !(pMouse->buttons() & Qt::LeftButton)) {
        // Released (or the window went): the move is over. The release of a real move is
        // the move's own; that of a plain click still reaches the window (a click hides a
        // notice).
        const bool bMoved = m_bMoved;
        End();
        return bMoved;
    }
    const QPoint target = m_windowStart + (pMouse->globalPosition() - m_pressGlobal).toPoint();
    if (target != m_pWindow->pos()) {
        m_pWindow->move(target);
        m_bMoved = true;
    }
    return true;
}

}  // namespace pexon
