// The part of sysfs that udev reads to find a hidraw node, as a plain tree: the class link,
// the hidraw device (its node number), the HID parent (HID_ID, HID_NAME, report_descriptor)
// and the USB parents (product string). Built afresh from the devices present at each look,
// so a device plugged, unplugged or swapped for another model shows at once.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pexon::hidfuse {

struct PresentDevice {
    int number = 0;  // N of /dev/hidrawN
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::string product;  // the USB product string
    std::vector<uint8_t> descriptor;
};

struct TreeEntry {
    enum class Kind { Folder, File, Link, Node };
    Kind kind = Kind::Folder;
    std::string content;  // a file's bytes or a link's target
};

// Paths relative to the served root, without a leading slash ("sys/class/hidraw/hidraw0");
// the root itself is "". `dev/hidrawN` entries are the nodes.
using Tree = std::map<std::string, TreeEntry>;

Tree BuildTree(const std::vector<PresentDevice>& devices);

// Names of the entries directly inside `folder`.
std::vector<std::string> ChildrenOf(const Tree& tree, const std::string& folder);

// The hidraw node's "phys" text, as the kernel gives it for a USB device.
std::string PhysOf(int number);

// hidraw's character device major number in the uevent files (any fixed value serves).
inline constexpr int kHidrawMajor = 240;

}  // namespace pexon::hidfuse
