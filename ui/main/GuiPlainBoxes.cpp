#include "ui/main/GuiPlainBoxes.h"

#include "platform/PlainBox.h"
#include "platform/Text.h"
#include "platform/WindowMessageIds.h"
#include "ui/framework/VxWnd.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>

#include <cstdio>
#include <memory>

namespace pexon {
namespace {

QMessageBox::Icon IconFor(std::u16string_view caption) {
    if (caption == u"Error") {
        return QMessageBox::Critical;
    }
    if (caption == u"Warning") {
        return QMessageBox::Warning;
    }
    return QMessageBox::Information;
}

QString ToQString(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

void ShowBox(const QString& caption, const QString& text, QMessageBox::Icon icon) {
    // Without an owner, like every plain box: it may come before any window exists.
    QMessageBox box(icon, caption, text, QMessageBox::Ok);
    box.exec();
}

void GuiPlainBox(std::u16string_view caption, std::u16string_view text) {
    QCoreApplication* pApp = QCoreApplication::instance();
    if (!qobject_cast<QApplication*>(pApp)) {
        // No windows (yet, or any more): the box goes where the program's messages go.
        std::fprintf(stderr, "%s: %s\n", Utf16ToUtf8(caption).c_str(), Utf16ToUtf8(text).c_str());
        return;
    }
    const QString qCaption = ToQString(caption);
    const QString qText = ToQString(text);
    const QMessageBox::Icon icon = IconFor(caption);
    if (QThread::currentThread() == pApp->thread()) {
        ShowBox(qCaption, qText, icon);
        return;
    }
    // Windows live on the window thread; the caller waits until the box is dismissed.
    QMetaObject::invokeMethod(
        pApp, [=] { ShowBox(qCaption, qText, icon); }, Qt::BlockingQueuedConnection);
}

// The hidden window that workers' boxes are posted to.
class CPlainBoxWnd final : public CVxWnd {
public:
    CPlainBoxWnd() : CVxWnd(nullptr) { SetPlainBoxWindow(GetSafeHwnd()); }
    ~CPlainBoxWnd() override {
        // Unregistered first: a box posted from now on is printed rather than lost.
        if (PlainBoxWindow() == GetSafeHwnd()) {
            SetPlainBoxWindow(kNoWindow);
        }
    }

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override {
        if (msg == WM_PLAIN_BOX_POSTED) {
            ShowPostedPlainBoxes();
            return 0;
        }
        if (msg == WM_CLOSE) {
            return 0;  // lives as long as the application
        }
        return CVxWnd::WindowProc(msg, wParam, lParam);
    }
};

std::unique_ptr<CPlainBoxWnd>& BoxWindow() {
    static std::unique_ptr<CPlainBoxWnd> pWnd;
    return pWnd;
}

// Runs from ~QApplication before its widgets go.
void DestroyBoxWindow() { BoxWindow().reset(); }

bool gShowing = false;

}  // namespace

void InstallGuiPlainBoxes() {
    SetPlainBoxHandler(GuiPlainBox);
    if (BoxWindow() || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return;
    }
    BoxWindow() = std::make_unique<CPlainBoxWnd>();
    qAddPostRoutine(DestroyBoxWindow);
}

HWND GuiPlainBoxWindow() { return BoxWindow() ? BoxWindow()->GetSafeHwnd() : kNoWindow; }

void ShowPostedPlainBoxes() {
    // A message that arrives while a box is open (its modal loop runs) leaves the new boxes
    // to the loop below, so they come one after another in order.
    if (gShowing) {
        return;
    }
    gShowing = true;
    for (std::vector<PostedPlainBox> boxes = TakePostedPlainBoxes(); !boxes.empty(); boxes = TakePostedPlainBoxes()) {
        for (const PostedPlainBox& box : boxes) {
            ShowBox(ToQString(box.caption), ToQString(box.text), IconFor(box.caption));
        }
    }
    gShowing = false;
}

}  // namespace pexon
