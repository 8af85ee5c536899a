// The start-up benchmark's yardstick: a bare Qt window of the main window's size showing one
// image, reporting its first paint as the program does (platform/StartupProbe.h).
#include "platform/StartupProbe.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class CBareWindow final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter dc(this);
        dc.drawImage(QPoint(0, 0), m_image);
        if (pexon::ReportStartupProbe()) QTimer::singleShot(0, qApp, &QApplication::quit);
    }

private:
    QImage m_image{QSize(1000, 650), QImage::Format_ARGB32_Premultiplied};
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CBareWindow window;
    window.resize(1000, 650);
    window.show();
    return app.exec();
}
