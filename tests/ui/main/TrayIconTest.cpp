// The notification-area icon: the contract through the fake (which the main window's tests
// use), the real icon's wiring on the offscreen platform (which has no notification area),
// and notices sent to a notification service on a private session bus.
#include "FakeTrayIcon.h"
#include "tests/ui/framework/RecordingWnd.h"

#include "app/TextTable.h"
#include "ui/main/TrayIcon.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTest>

#include <filesystem>
#include <optional>

namespace pexon::test {
namespace {

// One message as the owner got it; the defaulted == lets whole vectors of posts be compared in
// order.
struct Post {
    std::uint32_t msg;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    friend bool operator==(const Post&, const Post&) = default;
};

class TrayIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tooltip, menu and notice texts come from this table: tc_config and tc_exit name the
        // menu items, tc_title the application.
        Texts().LoadFromBytes(
            "<r><config><tc_title>Pexon</tc_title><tc_config>Open Pexon</tc_config><tc_exit>Exit</tc_exit>"
            "</config></r>");
    }
    // Cleared so no later test reads these texts.
    void TearDown() override { Texts().Clear(); }

    // The messages the owner got from the icon since the last call.
    std::vector<Post> Posts() {
        // Lets anything the icon has queued for the owner arrive first, so posts made by the steps
        // just before this call are counted.
        QCoreApplication::processEvents();
        std::vector<Post> posts;
        for (const Received& r : m_owner.received) {
            // Any other message the recording window received is left out.
            if (r.msg == WM_TRAYICON || r.msg == WM_COMMAND) posts.push_back({r.msg, r.wParam, r.lParam});
        }
        // Emptied so the next call reports only what came after this one.
        m_owner.received.clear();
        return posts;
    }

    // A real 16 by 16 pixmap for the system icon; the fake's tests pass an empty QIcon.
    static QIcon Icon() {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::darkCyan);
        return QIcon(pixmap);
    }

    CRecordingWnd m_owner;
    // 130 characters, three more than the 127 the tooltip is cut to.
    const QString m_longTip = QString(130, u'x');
};

// What a click and a double click each post: a WM_TRAYICON with wParam 0 and lParam 515.
const std::vector<Post> kActivation = {{WM_TRAYICON, 0, 515}};

TEST_F(TrayIconTest, AnIconOnShowReportsClicksAndMenuItemsToItsOwner) {
    CFakeTrayIcon tray;
    ASSERT_TRUE(tray.Add(m_owner.GetSafeHwnd(), QIcon(), m_longTip));
    EXPECT_TRUE(tray.IsAdded());
    ASSERT_EQ(tray.shown.size(), 1u);
    // The 130-character tip arrives cut to its first 127 characters.
    EXPECT_EQ(tray.shown[0].tip, QString(127, u'x'));
    EXPECT_EQ(tray.shown[0].showText, "Open Pexon");
    EXPECT_EQ(tray.shown[0].exitText, "Exit");

    tray.Click();
    EXPECT_EQ(Posts(), kActivation);
    tray.DoubleClick();
    EXPECT_EQ(Posts(), kActivation);
    tray.ChooseMenuItem(ID_TRAY_SHOW);
    tray.ChooseMenuItem(ID_TRAY_EXIT);
    // The show and exit items arrive as WM_COMMAND with wParam 24576 and 24577, in the order they
    // were chosen.
    EXPECT_EQ(Posts(), (std::vector<Post>{{WM_COMMAND, 24576, 0}, {WM_COMMAND, 24577, 0}}));

    tray.Balloon("Info", "The device is not connected.");
    ASSERT_EQ(tray.balloons.size(), 1u);
    EXPECT_EQ(tray.balloons[0].second, "The device is not connected.");

    // Once removed, clicks, menu items and balloons reach nothing: no posts and no new balloon.
    tray.Remove();
    EXPECT_FALSE(tray.IsAdded());
    tray.Click();
    tray.ChooseMenuItem(ID_TRAY_EXIT);
    tray.Balloon("Info", "gone");
    EXPECT_TRUE(Posts().empty());
    EXPECT_EQ(tray.balloons.size(), 1u);
}

TEST_F(TrayIconTest, WithoutANotificationAreaTheIconWaitsAndComesWhenOneAppears) {
    // false: the fake starts with no notification area, so Add fails and the icon watches for one.
    CFakeTrayIcon tray(false);
    int nAppeared = 0;
    tray.SetTrayAppearedHandler([&] { ++nAppeared; });
    EXPECT_FALSE(tray.Add(m_owner.GetSafeHwnd(), QIcon(), "Pexon"));
    EXPECT_FALSE(tray.IsAdded());
    EXPECT_TRUE(tray.bWatching);
    tray.Balloon("Info", "not shown without an icon");
    tray.Click();
    EXPECT_TRUE(tray.balloons.empty());
    EXPECT_TRUE(Posts().empty());

    // The area appearing calls the handler once and adds the icon with the tip given to the failed
    // Add.
    tray.SetTrayPresent(true);
    EXPECT_EQ(nAppeared, 1);
    EXPECT_TRUE(tray.IsAdded());
    EXPECT_FALSE(tray.bWatching);
    ASSERT_EQ(tray.shown.size(), 1u);
    EXPECT_EQ(tray.shown[0].tip, "Pexon");
    tray.DoubleClick();
    EXPECT_EQ(Posts(), kActivation);
}

TEST_F(TrayIconTest, ARemovedIconNoLongerWaitsForANotificationArea) {
    CFakeTrayIcon tray(false);
    int nAppeared = 0;
    tray.SetTrayAppearedHandler([&] { ++nAppeared; });
    tray.Add(m_owner.GetSafeHwnd(), QIcon(), "Pexon");
    // Remove also ends the watch, so an area appearing later neither adds the icon nor calls the
    // handler.
    tray.Remove();
    EXPECT_FALSE(tray.bWatching);
    tray.SetTrayPresent(true);
    EXPECT_EQ(nAppeared, 0);
    EXPECT_FALSE(tray.IsAdded());
    EXPECT_TRUE(tray.shown.empty());
}

TEST_F(TrayIconTest, TheRealIconFindsNoNotificationAreaOnTheOffscreenPlatform) {
    // Precondition: on the offscreen platform Qt reports no system tray; anywhere else this test
    // stops here.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    CSystemTrayIcon tray;
    EXPECT_FALSE(tray.IsTrayAvailable());
    EXPECT_FALSE(tray.Add(m_owner.GetSafeHwnd(), Icon(), "Pexon"));
    EXPECT_FALSE(tray.IsAdded());
    EXPECT_FALSE(tray.Icon().isVisible());
    // A failed Add leaves the real icon watching; CheckForTray finds nothing, and only Remove ends
    // the watch.
    EXPECT_TRUE(tray.IsWatchingForTray());
    tray.CheckForTray();
    EXPECT_FALSE(tray.IsAdded());
    tray.Remove();
    EXPECT_FALSE(tray.IsWatchingForTray());
}

TEST_F(TrayIconTest, TheRealIconWiresItsClicksAndMenuToTheOwner) {
    bool bTray = false;
    // The lambda stands in for the platform's tray query, so the test decides when a notification
    // area exists.
    CSystemTrayIcon tray([&] { return bTray; });
    int nAppeared = 0;
    tray.SetTrayAppearedHandler([&] { ++nAppeared; });
    ASSERT_FALSE(tray.Add(m_owner.GetSafeHwnd(), Icon(), m_longTip));

    bTray = true;  // a panel with a notification area starts
    // CheckForTray asks the lambda again; now true, it adds the icon, calls the handler once and
    // stops watching.
    tray.CheckForTray();
    EXPECT_EQ(nAppeared, 1);
    ASSERT_TRUE(tray.IsAdded());
    EXPECT_FALSE(tray.IsWatchingForTray());
    EXPECT_TRUE(tray.Icon().isVisible());
    EXPECT_EQ(tray.Icon().toolTip(), QString(127, u'x'));

    ASSERT_NE(tray.ContextMenu(), nullptr);
    EXPECT_EQ(tray.Icon().contextMenu(), tray.ContextMenu());
    const QList<QAction*> actions = tray.ContextMenu()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "Open Pexon");
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), "Exit");
    // Triggered in the reverse of menu order, so the posts must follow the trigger order.
    actions[2]->trigger();
    actions[0]->trigger();
    EXPECT_EQ(Posts(), (std::vector<Post>{{WM_COMMAND, 24577, 0}, {WM_COMMAND, 24576, 0}}));

    // A click and a double click show the window; the context click opens the menu (Qt's job)
    // and a middle click means nothing.
    for (const auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick, QSystemTrayIcon::Context,
                              QSystemTrayIcon::MiddleClick}) {
        // Emitted directly, as the platform would on each kind of activation.
        emit tray.Icon().activated(reason);
    }
    // Only Trigger and DoubleClick post; Context and MiddleClick post nothing.
    EXPECT_EQ(Posts(), (std::vector<Post>{{WM_TRAYICON, 0, 515}, {WM_TRAYICON, 0, 515}}));

    tray.Remove();
    EXPECT_FALSE(tray.Icon().isVisible());
    // After Remove the activation signal is ignored.
    emit tray.Icon().activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(Posts().empty());
}

// A notification service on a private session bus: it keeps what it is asked to show.
class FakeNotificationService final : public QDBusVirtualObject {
public:
    // The arguments of each Notify call, in arrival order.
    std::vector<QList<QVariant>> calls;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // Any other member is left unhandled, so the bus answers it with an error.
        if (message.member() != "Notify") return false;
        calls.push_back(message.arguments());
        // Any unsigned value serves: the caller gets a reply, not an error.
        connection.send(message.createReply(QVariant::fromValue(7u)));
        return true;
    }
};

// A session bus of the test's own, ended with the test.
class PrivateBus {
public:
    PrivateBus() {
        // --print-address makes the daemon write its address as its first line of output.
        m_daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
        // With no dbus-daemon or no output the address stays empty, IsRunning is false and the
        // test skips.
        if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead()) return;
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus() {
        // Each named connection is dropped before the daemon is killed and reaped.
        for (const QString& name : m_names) QDBusConnection::disconnectFromBus(name);
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    bool IsRunning() const { return !m_address.isEmpty(); }
    QDBusConnection Connect(const QString& name) {
        // Remembered so the destructor can disconnect it.
        m_names << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};

// The callback's answer, or nullopt when none came within 20 seconds.
std::optional<bool> SendAndWait(const QDBusConnection& bus, const QString& title, const QString& text) {
    std::optional<bool> delivered;
    // qWaitFor keeps the event loop running, which is what lets the reply reach this callback.
    SendDesktopNotification(bus, title, text, [&](bool bDelivered) { delivered = bDelivered; });
    // Waits for the reply; the limit only guards against a hang.
    return QTest::qWaitFor([&] { return delivered.has_value(); }, 20000) ? delivered : std::nullopt;
}

TEST_F(TrayIconTest, NoticesGoToTheDesktopsNotificationService) {
    PrivateBus bus;
    if (!bus.IsRunning()) GTEST_SKIP() << "dbus-daemon is not installed";
    QDBusConnection client = bus.Connect("tray-test-client");
    QDBusConnection server = bus.Connect("tray-test-server");
    ASSERT_TRUE(client.isConnected() && server.isConnected());

    // No service yet: the caller hears it was not shown.
    EXPECT_EQ(SendAndWait(client, "Info", "first"), std::optional<bool>(false));

    FakeNotificationService service;
    // The object goes on the standard notifications path first, then the connection takes the
    // service name.
    ASSERT_TRUE(server.registerVirtualObject("/org/freedesktop/Notifications", &service));
    ASSERT_TRUE(server.registerService("org.freedesktop.Notifications"));
    EXPECT_EQ(SendAndWait(client, "Info", "The device is not connected."), std::optional<bool>(true));
    ASSERT_EQ(service.calls.size(), 1u);
    const QList<QVariant>& args = service.calls[0];
    // A Notify call carries eight arguments; 3 and 4 are the summary and body.
    ASSERT_EQ(args.size(), 8);
    EXPECT_EQ(args[0].toString(), "Pexon");  // the application: tc_title
    EXPECT_EQ(args[3].toString(), "Info");
    EXPECT_EQ(args[4].toString(), "The device is not connected.");
    EXPECT_EQ(args[7].toInt(), -1);  // the service's own time on screen
    // Unregistered here because the service is a local destroyed before the connection.
    server.unregisterObject("/org/freedesktop/Notifications");

    // No session bus at all.
    EXPECT_EQ(SendAndWait(QDBusConnection("not-connected"), "Info", "x"), std::optional<bool>(false));
}

}  // namespace
}  // namespace pexon::test
