// CVxDialog: a borderless skinned top-level window, run modally (DoModal) or modeless
// (Create). It exists, with a handle and findable by its title, from the moment it opens
// until it closes; WM_INITDIALOG is its first message. It is dragged by its background.
#pragma once

#include "ui/framework/VxWnd.h"

#include <QPointer>
#include <QRegion>

#include <cstdint>
#include <string_view>

class QEventLoop;

namespace pexon {

// The title of every skinned modal dialog: the main window looks for it to close an open
// dialog before the program exits.
inline constexpr std::u16string_view kTopWindowTitle = u"VXTopWindow";

class CVxDialog : public CVxWnd {
    Q_OBJECT

public:
    CVxDialog();
    ~CVxDialog() override;

    // Opens the dialog and runs it until EndDialog; returns EndDialog's code (IDCANCEL when
    // it was closed with WM_CLOSE). The owner's window is disabled meanwhile and enabled again
    // before the dialog hides, unless it was disabled before. At the end the dialog is
    // destroyed: its handle goes, and the object keeps its results for the caller. -1 when
    // the dialog is open already.
    std::intptr_t DoModal(QWidget* pOwner = nullptr);
    // Opens the dialog modeless (hidden; the caller shows it). False when it is open already.
    bool Create(QWidget* pOwner = nullptr);
    // Ends a modal run with the code (also from WM_INITDIALOG, before the run starts).
    void EndDialog(std::intptr_t nResult);

    bool IsModalRunning() const { return m_bModal; }
    QWidget* GetOwner() const { return m_pOwner; }

    // Always above other windows.
    void SetTopMost(bool bTopMost);
    // The whole window's opacity, 0 transparent to 255 opaque.
    void SetWindowAlpha(std::uint8_t nAlpha);
    // A window whose paint image keeps its alpha on the desktop (round corners of a skin).
    void SetTranslucentBackground(bool bTranslucent);
    // The window's shape; an empty region restores the full rectangle.
    void SetWindowRegion(const QRegion& region);

protected:
    // WM_INITDIALOG returns 1; WM_CLOSE ends a modal run with IDCANCEL and destroys a
    // modeless dialog.
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;

private:
    void Open(QWidget* pOwner);
    void StayAboveOwner();

    QPointer<QWidget> m_pOwner;
    QEventLoop* m_pLoop = nullptr;  // the running modal loop, on DoModal's stack
    bool m_bModal = false;
    bool m_bEnded = false;
    std::intptr_t m_nResult = IDCANCEL;
};

}  // namespace pexon
