// Moving a borderless window with the pointer while the left button is held, as a caption
// would: the window manager moves it where it can; elsewhere (no window manager, the
// offscreen platform) the window follows the pointer until the button is released, and
// the pointer events of the move go to the move alone.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QPointF>

class QWidget;

namespace pexon {

class CWindowDragger final : public QObject {
public:
    // Starts a move of the top-level window pWindow from the pointer position of the press
    // (global coordinates). A move still running ends first.
    static void Begin(QWidget* pWindow, QPointF pressGlobal);
    static bool IsDragging();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    CWindowDragger(QWidget* pWindow, QPointF pressGlobal);
    void End();

    QPointer<QWidget> m_pWindow;
    QPoint m_windowStart;
    QPointF m_pressGlobal;
    bool m_bMoved = false;
};

}  // namespace pexon
