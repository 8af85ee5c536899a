// Plain boxes in the GUI: a modal box with the caption, the text, the icon the caption
// calls for and an OK button, also when another thread asks for it.
#include "ui/main/GuiPlainBoxes.h"

#include "platform/PlainBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>

namespace pexon::test {
namespace {

struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool bModal = false;
    bool bOnlyOk = false;
};

QMessageBox* OpenBox() {
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        if (auto* pBox = qobject_cast<QMessageBox*>(pWidget); pBox && pBox->isVisible()) {
            return pBox;
        }
    }
    return nullptr;
}

// Watches for the box, writes down what it shows and presses its OK button.
class CBoxWatcher {
public:
    CBoxWatcher() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QMessageBox* pBox = OpenBox();
            if (!pBox) {
                return;
            }
            m_timer.stop();
            seen = {pBox->windowTitle(), pBox->text(), pBox->icon(), pBox->isModal(),
                    pBox->buttons().size() == 1 && pBox->button(QMessageBox::Ok) != nullptr};
            bFound = true;
            QTest::mouseClick(pBox->button(QMessageBox::Ok), Qt::LeftButton);
        });
        m_timer.start(5);
    }

    SeenBox seen;
    bool bFound = false;

private:
    QTimer m_timer;
};

class GuiPlainBoxes : public testing::Test {
protected:
    void SetUp() override { InstallGuiPlainBoxes(); }
    void TearDown() override { SetPlainBoxHandler({}); }
};

TEST_F(GuiPlainBoxes, ShowAModalBoxWithTheIconOfItsCaption) {
    struct Case {
        const char16_t* caption;
        QMessageBox::Icon icon;
    };
    for (const Case& c : {Case{u"Error", QMessageBox::Critical}, Case{u"Warning", QMessageBox::Warning},
                          Case{u"Info", QMessageBox::Information}}) {
        CBoxWatcher watcher;
        PlainBox(c.caption, u"Wrong POINT num");
        ASSERT_TRUE(watcher.bFound);
        EXPECT_EQ(watcher.seen.caption.toStdU16String(), c.caption);
        EXPECT_EQ(watcher.seen.text, "Wrong POINT num");
        EXPECT_EQ(watcher.seen.icon, c.icon);
        EXPECT_TRUE(watcher.seen.bModal);
        EXPECT_TRUE(watcher.seen.bOnlyOk);
    }
}

TEST_F(GuiPlainBoxes, PlainInfoFormatsItsText) {
    CBoxWatcher watcher;
    PlainInfo("Sensor %04x is not supported", 0x3360u);
    ASSERT_TRUE(watcher.bFound);
    EXPECT_EQ(watcher.seen.caption, "Info");
    EXPECT_EQ(watcher.seen.text, "Sensor 3360 is not supported");
    EXPECT_EQ(watcher.seen.icon, QMessageBox::Information);
}

TEST_F(GuiPlainBoxes, ABoxAskedForByAnotherThreadShowsOnTheWindowThread) {
    CBoxWatcher watcher;
    std::atomic<bool> bReturned = false;
    std::thread worker([&] {
        PlainBox(u"Error", u"Macro Protocol is unknown");
        bReturned = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return bReturned.load(); }, 10000));
    worker.join();
    ASSERT_TRUE(watcher.bFound) << "the worker returned only after the box was dismissed";
    EXPECT_EQ(watcher.seen.text, "Macro Protocol is unknown");
}

}  // namespace
}  // namespace pexon::test
