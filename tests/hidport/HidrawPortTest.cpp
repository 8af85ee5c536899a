// The hidraw collection port, driven through a packet socket in place of a hidraw node (both
// deliver one report per read): the node's
// reads carry every collection's reports, so the port must keep only its own, and a read must
// end at once when cancelled or closed. No hidraw device exists on the test machines, so the
// feature ioctls are only checked to fail cleanly on a descriptor that is not a node.
#include "hidport/hidraw/HidrawPort.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "hidport/hidraw/UdevEnum.h"

namespace pexon::hid {
namespace {

CollectionInfo NotifyCollection(bool withIds) {
    CollectionInfo c;
    c.usesReportIds = withIds;
    c.inputReports.push_back({static_cast<uint8_t>(withIds ? 7 : 0), 4});
    c.inputLength = 5;
    return c;
}

class HidrawPortTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, m_pipe), 0); }
    void TearDown() override {
        if (m_pipe[1] >= 0) ::close(m_pipe[1]);
    }
    void Send(std::vector<uint8_t> bytes) { ASSERT_EQ(::write(m_pipe[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    // The port owns the read end.
    std::shared_ptr<CHidrawPort> Port(bool withIds = true) {
        return std::make_shared<CHidrawPort>(m_pipe[0], NotifyCollection(withIds), u"Vexa Gaming Mouse");
    }
    int m_pipe[2] = {-1, -1};
};

TEST_F(HidrawPortTest, ReadKeepsOnlyThisCollectionsReports) {
    auto port = Port();
    Send({0x01, 0x00, 0x05, 0x00, 0x00, 0x00});  // the pointer's report 1 comes first
    Send({0x07, 0x01, 0x02, 0x00, 0x00});
    uint8_t buffer[5] = {};
    size_t length = 99;
    ASSERT_EQ(port->ReadInput(buffer, 1000, length), 0);
    ASSERT_EQ(length, 5u);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 5), (std::vector<uint8_t>{0x07, 0x01, 0x02, 0x00, 0x00}));
}

TEST_F(HidrawPortTest, ReportsWithoutIdGetIdByteZero) {
    auto port = Port(false);
    Send({0xAA, 0xBB, 0xCC, 0xDD});
    uint8_t buffer[8] = {};
    size_t length = 0;
    ASSERT_EQ(port->ReadInput(buffer, 1000, length), 0);
    ASSERT_EQ(length, 5u);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 5), (std::vector<uint8_t>{0x00, 0xAA, 0xBB, 0xCC, 0xDD}));
}

TEST_F(HidrawPortTest, NothingWaitingGivesZeroBytesWithoutError) {
    auto port = Port();
    uint8_t buffer[5] = {};
    size_t length = 99;
    EXPECT_EQ(port->ReadInput(buffer, 0, length), 0);
    EXPECT_EQ(length, 0u);
}

TEST_F(HidrawPortTest, CancelBeforeTheReadEndsTheNextReadAtOnce) {
    auto port = Port();
    port->CancelRead();
    uint8_t buffer[5] = {};
    size_t length = 0;
    EXPECT_EQ(port->ReadInput(buffer, -1, length), ECANCELED);
    EXPECT_EQ(port->ReadInput(buffer, 0, length), 0);  // the cancel was used up
}

TEST_F(HidrawPortTest, CloseEndsAReadWaitingWithoutLimit) {
    auto port = Port();
    std::atomic<int> result{-1};
    std::atomic<bool> started{false};
    std::thread reader([&] {
        uint8_t buffer[5];
        size_t length = 0;
        started = true;
        result = port->ReadInput(buffer, -1, length);
    });
    while (!started) std::this_thread::yield();
    port->Close();
    reader.join();
    EXPECT_EQ(result.load(), EBADF);
}

TEST_F(HidrawPortTest, UnpluggedNodeEndsTheRead) {
    auto port = Port();
    ::close(m_pipe[1]);  // the node hangs up as a removed device does
    m_pipe[1] = -1;
    uint8_t buffer[5];
    size_t length = 0;
    EXPECT_EQ(port->ReadInput(buffer, -1, length), ENODEV);
}

TEST_F(HidrawPortTest, FeatureExchangesOnSomethingElseFailWithTheSystemError) {
    auto port = Port();
    uint8_t payload[4] = {1, 2, 3, 4};
    EXPECT_EQ(port->SetFeature(4, payload), ENOTTY);
    EXPECT_EQ(port->GetFeature(4, payload), ENOTTY);
    EXPECT_EQ(std::vector<uint8_t>(payload, payload + 4), (std::vector<uint8_t>{1, 2, 3, 4}));  // untouched
    port->Close();
    EXPECT_EQ(port->SetFeature(4, payload), EBADF);
}

TEST(UdevEnumTest, ParsesTheHidIdProperty) {
    const auto id = ParseHidId("0003:00001209:00000001");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->bus, 3);
    EXPECT_EQ(id->vendorId, 0x1209);
    EXPECT_EQ(id->productId, 0x0001);
    for (const char* bad : {"", "0003:00001209", "0003:0001209X:00000001", "0003:000112090:00000001", "0003::1"})
        EXPECT_FALSE(ParseHidId(bad)) << bad;
}

}  // namespace
}  // namespace pexon::hid
