#include "ui/main/GuiPlainBoxes.h"

#include "platform/PlainBox.h"
#include "platform/Text.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>

#include <cstdio>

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
    const QString qCaption = QString::fromUtf16(caption.data(), qsizetype(caption.size()));
    const QString qText = QString::fromUtf16(text.data(), qsizetype(text.size()));
    const QMessageBox::Icon icon = IconFor(caption);
    if (QThread::currentThread() == pApp->thread()) {
        ShowBox(qCaption, qText, icon);
        return;
    }
    // Windows live on the window thread; the caller waits until the box is dismissed.
    QMetaObject::invokeMethod(
        pApp, [=] { ShowBox(qCaption, qText, icon); }, Qt::BlockingQueuedConnection);
}

}  // namespace

void InstallGuiPlainBoxes() { SetPlainBoxHandler(GuiPlainBox); }

}  // namespace pexon
