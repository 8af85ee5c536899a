// The sysfs tree hidfuse serves: what udev follows from the hidraw class down to the HID and
// USB parents must be there, and every link must land on a folder of the tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hidport/fuse/SysfsTree.h"

namespace pexon::hidfuse {
namespace {

// A link's target resolved against its folder, both below sysfs' root "sys".
std::string Resolve(const std::string& link, const std::string& target) {
    std::vector<std::string> parts;
    auto push = [&](const std::string& path) {
        size_t start = 0;
        while (start <= path.size()) {
            const size_t slash = std::min(path.find('/', start), path.size());
            const std::string part = path.substr(start, slash - start);
            if (part == "..") {
                if (!parts.empty()) parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            start = slash + 1;
        }
    };
    push(link.substr(0, link.rfind('/')));
    push(target);
    std::string joined;
    for (const std::string& p : parts) joined += (joined.empty() ? "" : "/") + p;
    return joined;
}

const std::vector<uint8_t> kDescriptor{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0xC0};

TEST(SysfsTreeTest, EveryLinkLandsOnAFolder) {
    const Tree tree = BuildTree({{0, 0x1209, 0x0001, "Vexa Gaming Mouse", kDescriptor},
                                 {2, 0x1209, 0x0003, "Vexa Gaming Pad", kDescriptor}});
    int links = 0;
    for (const auto& [path, entry] : tree) {
        if (entry.kind != TreeEntry::Kind::Link) continue;
        ++links;
        const auto target = tree.find(Resolve(path, entry.content));
        ASSERT_NE(target, tree.end()) << path << " -> " << entry.content;
        EXPECT_EQ(target->second.kind, TreeEntry::Kind::Folder) << path;
    }
    // Per device: the subsystem links of the USB device, its interface, the HID device and the
    // hidraw device; the hidraw device's device link; the class, bus/hid and bus/usb entries.
    EXPECT_EQ(links, 2 * 8);
}

TEST(SysfsTreeTest, TheClassEntryLeadsToTheIdsTheDescriptorAndTheProductString) {
    const Tree tree = BuildTree({{2, 0x1209, 0x0003, "Vexa Gaming Pad", kDescriptor}});
    const TreeEntry& classLink = tree.at("sys/class/hidraw/hidraw2");
    ASSERT_EQ(classLink.kind, TreeEntry::Kind::Link);
    const std::string raw = Resolve("sys/class/hidraw/hidraw2", classLink.content);
    EXPECT_EQ(raw, "sys/devices/pci0000:00/0000:00:14.0/usb1/1-3/1-3:1.0/0003:1209:0003.0003/hidraw/hidraw2");
    EXPECT_EQ(tree.at(raw + "/uevent").content, "MAJOR=240\nMINOR=2\nDEVNAME=hidraw2\n");
    EXPECT_EQ(Resolve(raw + "/subsystem", tree.at(raw + "/subsystem").content), "sys/class/hidraw");

    const std::string hid = "sys/devices/pci0000:00/0000:00:14.0/usb1/1-3/1-3:1.0/0003:1209:0003.0003";
    const std::string& uevent = tree.at(hid + "/uevent").content;
    EXPECT_NE(uevent.find("\nHID_ID=0003:00001209:00000003\n"), std::string::npos) << uevent;
    EXPECT_NE(uevent.find("\nHID_NAME=Vexa Gaming Pad\n"), std::string::npos) << uevent;
    EXPECT_EQ(tree.at(hid + "/report_descriptor").content, std::string(kDescriptor.begin(), kDescriptor.end()));
    EXPECT_EQ(Resolve(hid + "/subsystem", tree.at(hid + "/subsystem").content), "sys/bus/hid");

    const std::string usb = "sys/devices/pci0000:00/0000:00:14.0/usb1/1-3";
    EXPECT_NE(tree.at(usb + "/uevent").content.find("DEVTYPE=usb_device\n"), std::string::npos);
    EXPECT_EQ(tree.at(usb + "/product").content, "Vexa Gaming Pad\n");
    EXPECT_EQ(tree.at(usb + "/idVendor").content, "1209\n");
    EXPECT_EQ(tree.at("dev/hidraw2").kind, TreeEntry::Kind::Node);
}

TEST(SysfsTreeTest, ADeviceNotPresentLeavesNoTrace) {
    const Tree tree = BuildTree({{0, 0x1209, 0x0001, "Vexa Gaming Mouse", kDescriptor}});
    for (const auto& [path, entry] : tree) {
        EXPECT_EQ(path.find("hidraw1"), std::string::npos) << path;
        EXPECT_EQ(path.find("0003:1209:0002"), std::string::npos) << path;
    }
    EXPECT_EQ(ChildrenOf(tree, "sys/class/hidraw"), std::vector<std::string>{"hidraw0"});
    EXPECT_EQ(ChildrenOf(tree, "dev"), std::vector<std::string>{"hidraw0"});
    EXPECT_EQ(ChildrenOf(tree, ""), (std::vector<std::string>{"dev", "sys"}));
}

}  // namespace
}  // namespace pexon::hidfuse
