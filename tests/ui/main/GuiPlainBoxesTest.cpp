// Plain boxes in the GUI: a modal box with the caption, the text, the icon the caption
// calls for and an OK button, also when another thread asks for it; boxes a worker posts
// never make it wait, and show when the window thread gets to them.
#include "ui/main/GuiPlainBoxes.h"

#include "platform/PlainBox.h"
#include "platform/WindowMessageIds.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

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

// Watches for any number of boxes, one after another, writing each down and pressing OK.
class CBoxesWatcher {
public:
    CBoxesWatcher() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QMessageBox* pBox = OpenBox();
            if (!pBox) {
                return;
            }
            seen.push_back({pBox->windowTitle(), pBox->text(), pBox->icon(), pBox->isModal(), true});
            QTest::mouseClick(pBox->button(QMessageBox::Ok), Qt::LeftButton);
        });
        m_timer.start(5);
    }

    std::vector<SeenBox> seen;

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

TEST_F(GuiPlainBoxes, TheBoxWindowIsRegisteredForPostedBoxes) {
    ASSERT_TRUE(GuiPlainBoxWindow());
    EXPECT_EQ(PlainBoxWindow(), GuiPlainBoxWindow());
    EXPECT_TRUE(IsWindow(GuiPlainBoxWindow()));
    InstallGuiPlainBoxes();  // a second call keeps the window
    EXPECT_EQ(PlainBoxWindow(), GuiPlainBoxWindow());
}

// The dead-lock of the shutdown: the window thread joins a worker that has a message for the
// user. The posted box lets the worker end; the window shows the box once it runs again.
TEST_F(GuiPlainBoxes, AWorkersPostedBoxNeverWaitsForTheWindowThread) {
    std::thread worker([] { PostPlainBox(u"Error", u"   Update settings failed!      "); });
    // The window thread handles nothing while it joins: a worker waiting for it would hang
    // here. The join itself runs in a future so that a regression fails instead of hanging.
    auto joined = std::async(std::launch::async, [&worker] { worker.join(); });
    const bool bWaited = joined.wait_for(std::chrono::seconds(5)) != std::future_status::ready;
    if (bWaited) {
        // Let the box show and answer it, so the failing test ends instead of hanging.
        CBoxesWatcher rescue;
        QTest::qWaitFor([&] { return joined.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000);
    }
    ASSERT_FALSE(bWaited) << "the worker waited for its box to be answered";
    joined.get();

    CBoxesWatcher watcher;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.seen.empty(); }, 10000));
    EXPECT_EQ(watcher.seen[0].caption, "Error");
    EXPECT_EQ(watcher.seen[0].text, "   Update settings failed!      ");
    EXPECT_EQ(watcher.seen[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(watcher.seen[0].bModal);
    EXPECT_TRUE(TakePostedPlainBoxes().empty());
}

TEST_F(GuiPlainBoxes, PostedBoxesShowOneAfterAnotherInOrder) {
    std::thread worker([] {
        PostPlainBox(u"Warning", u"Matrix inx warning");
        PostPlainInfo("Sensor %04x is not supported", 0x3325u);
        PostPlainBox(u"Error", u"Invaild key code");
    });
    worker.join();
    CBoxesWatcher watcher;
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.seen.size() >= 3; }, 10000));
    QTest::qWait(50);  // a stray repeat would show by now
    ASSERT_EQ(watcher.seen.size(), 3u);
    EXPECT_EQ(watcher.seen[0].text, "Matrix inx warning");
    EXPECT_EQ(watcher.seen[0].icon, QMessageBox::Warning);
    EXPECT_EQ(watcher.seen[1].caption, "Info");
    EXPECT_EQ(watcher.seen[1].text, "Sensor 3325 is not supported");
    EXPECT_EQ(watcher.seen[2].text, "Invaild key code");
}

TEST_F(GuiPlainBoxes, ABoxPostedOnTheWindowThreadShowsLaterToo) {
    CBoxesWatcher watcher;
    PostPlainBox(u"Warning", u"posted here");
    EXPECT_TRUE(watcher.seen.empty()) << "posting returns before the box is shown";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.seen.empty(); }, 10000));
    EXPECT_EQ(watcher.seen[0].text, "posted here");
}

}  // namespace
}  // namespace pexon::test
