/*
 * Builds an in-memory tree that copies the sysfs and /dev layout Linux gives USB HID devices with
 * hidraw nodes. Keys are paths relative to the served root, with no leading slash, and "" is the
 * root itself. For each present device, BuildTree lays out a USB device, its interface, the HID
 * device and its hidraw child. It adds class and bus links to them and a dev node. ChildrenOf
 * lists a folder's direct entries by scanning the sorted keys that start with the folder's prefix.
 */
#include "hidport/fuse/SysfsTree.h"

#include <cstdio>

namespace pexon::hidfuse {

namespace {

// Zero-padded to `digits`, and digits 0 means no padding: Hex(0x46D, 0, false) is "46d" and
// Hex(0x46D, 4, true) is "046D".
std::string Hex(unsigned value, int digits, bool upper) {
    char text[16];
    std::snprintf(text, sizeof text, upper ? "%0*X" : "%0*x", digits, value);
    return text;
}

// Adds every prefix that ends before a slash, then the whole path: "a/b/c" adds "a", "a/b" and
// "a/b/c". emplace leaves entries that already exist untouched.
void AddFolders(Tree& tree, const std::string& path) {
    for (size_t slash = path.find('/'); ; slash = path.find('/', slash + 1)) {
        tree.emplace(path.substr(0, slash), TreeEntry{TreeEntry::Kind::Folder, {}});
        if (slash == std::string::npos) break;
    }
}

void AddFile(Tree& tree, const std::string& path, std::string content) {
    AddFolders(tree, path.substr(0, path.rfind('/')));
    tree[path] = {TreeEntry::Kind::File, std::move(content)};
}

// A relative link, as sysfs makes them: from the link's folder up to sysfs' root, then down
// to `target` (a path below that root).
void AddLink(Tree& tree, const std::string& path, const std::string& target) {
    // Each slash in the folder adds one "../": the link sys/class/hidraw/hidraw0 gets "../../",
    // which climbs to sys, so a target "devices/..." resolves below sys.
    const std::string folder = path.substr(0, path.rfind('/'));
    AddFolders(tree, folder);
    std::string up;
    for (char c : folder)
        if (c == '/') up += "../";
    tree[path] = {TreeEntry::Kind::Link, up + target};
}

}  // namespace

// Node 0 gives "usb-0000:00:14.0-1/input0", the same text as HID_PHYS in the uevent and the answer
// to HIDIOCGRAWPHYS.
std::string PhysOf(int number) { return "usb-0000:00:14.0-" + std::to_string(number + 1) + "/input0"; }

Tree BuildTree(const std::vector<PresentDevice>& devices) {
    Tree tree;
    // The root entry lets the root be looked up like any other folder.
    tree[""] = {TreeEntry::Kind::Folder, {}};
    // These folders exist even when no device is present.
    for (const char* folder : {"sys/class/hidraw", "sys/bus/hid/devices", "sys/bus/usb/devices", "dev"})
        AddFolders(tree, folder);
    for (const PresentDevice& d : devices) {
        // The USB port is the node number plus one, so node 0 sits at 1-1.
        const std::string port = std::to_string(d.number + 1);
        const std::string usb = "sys/devices/pci0000:00/0000:00:14.0/usb1/1-" + port;
        const std::string usbInterface = usb + "/1-" + port + ":1.0";
        // Example: vendor 0x046D, product 0xC52B and node 0 give the folder "0003:046D:C52B.0001".
        const std::string hid = usbInterface + "/0003:" + Hex(d.vendorId, 4, true) + ":" + Hex(d.productId, 4, true) +
                                "." + Hex(d.number + 1, 4, true);
        const std::string name = "hidraw" + std::to_string(d.number);
        const std::string raw = hid + "/hidraw/" + name;
        // Lowercase and unpadded, as in "46d/c52b/100".
        const std::string usbProduct = Hex(d.vendorId, 0, false) + "/" + Hex(d.productId, 0, false) + "/100";

        AddFile(tree, usb + "/uevent",
                "DEVTYPE=usb_device\nDRIVER=usb\nPRODUCT=" + usbProduct + "\nBUSNUM=001\nDEVNUM=" +
                    Hex(d.number + 2, 3, false) + "\n");
        AddLink(tree, usb + "/subsystem", "bus/usb");
        AddFile(tree, usb + "/product", d.product + "\n");
        AddFile(tree, usb + "/idVendor", Hex(d.vendorId, 4, false) + "\n");
        AddFile(tree, usb + "/idProduct", Hex(d.productId, 4, false) + "\n");

        AddFile(tree, usbInterface + "/uevent",
                "DEVTYPE=usb_interface\nDRIVER=usbhid\nPRODUCT=" + usbProduct + "\nINTERFACE=3/0/0\n");
        AddLink(tree, usbInterface + "/subsystem", "bus/usb");

        AddFile(tree, hid + "/uevent",
                "DRIVER=hid-generic\nHID_ID=0003:" + Hex(d.vendorId, 8, true) + ":" + Hex(d.productId, 8, true) +
                    "\nHID_NAME=" + d.product + "\nHID_PHYS=" + PhysOf(d.number) + "\nHID_UNIQ=\nMODALIAS=hid:b0003g0001v" +
                    Hex(d.vendorId, 8, true) + "p" + Hex(d.productId, 8, true) + "\n");
        AddLink(tree, hid + "/subsystem", "bus/hid");
        // The descriptor bytes are stored unchanged as the file's content.
        AddFile(tree, hid + "/report_descriptor", std::string(d.descriptor.begin(), d.descriptor.end()));

        // The minor number is the node number, matching dev/hidrawN.
        const std::string devnum = std::to_string(kHidrawMajor) + ":" + std::to_string(d.number);
        AddFile(tree, raw + "/uevent",
                "MAJOR=" + std::to_string(kHidrawMajor) + "\nMINOR=" + std::to_string(d.number) + "\nDEVNAME=" + name + "\n");
        AddFile(tree, raw + "/dev", devnum + "\n");
        AddLink(tree, raw + "/subsystem", "class/hidraw");
        // substr(4) drops the leading "sys/", because AddLink targets are paths below sysfs' root.
        AddLink(tree, raw + "/device", hid.substr(4));

        AddLink(tree, "sys/class/hidraw/" + name, raw.substr(4));
        // The bus entry is named after the HID folder's last component.
        AddLink(tree, "sys/bus/hid/devices/" + hid.substr(hid.rfind('/') + 1), hid.substr(4));
        AddLink(tree, "sys/bus/usb/devices/1-" + port, usb.substr(4));
        // Device nodes carry no content; only the kind marks them.
        tree["dev/" + name] = {TreeEntry::Kind::Node, {}};
    }
    return tree;
}

std::vector<std::string> ChildrenOf(const Tree& tree, const std::string& folder) {
    std::vector<std::string> names;
    // The root's prefix is empty, so every key matches it.
    const std::string prefix = folder.empty() ? "" : folder + "/";
    // All descendants share the prefix and so sort right after it; the scan stops at the first key
    // without it.
    for (auto it = tree.lower_bound(prefix); it != tree.end() && it->first.starts_with(prefix); ++it) {
        // Skips the entry whose key equals the prefix, which for the root is "" itself.
        if (it->first.size() == prefix.size()) continue;
        // Only direct children count: there is no further slash after the prefix.
        if (it->first.find('/', prefix.size()) == std::string::npos) names.push_back(it->first.substr(prefix.size()));
    }
    return names;
}

}  // namespace pexon::hidfuse
