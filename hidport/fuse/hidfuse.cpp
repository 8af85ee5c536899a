// hidfuse: runs a command in a private mount namespace where the virtual Vexa devices are
// hidraw devices as the kernel shows them: udev finds them under /sys, their report
// descriptors are sysfs files, and every report goes through the kernel (FUSE) to a node in
// /dev. The hidraw build of the HID library reaches them unchanged.
//
//   hidfuse [--sim-dir DIR] [--] COMMAND [ARG...]
//
// Exits with the command's status; 77 when it cannot run here (not root, no FUSE).
#define FUSE_USE_VERSION 35
#include <fuse.h>
#include <fuse_lowlevel.h>
#include <sched.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "hidport/fuse/MountSetup.h"
#include "hidport/fuse/ServedNode.h"
#include "hidport/fuse/SysfsTree.h"
#include "hidport/sim/SimModel.h"
#include "hidport/sim/SimStore.h"

namespace pexon::hidfuse {
namespace {

constexpr int kSkipped = 77;
constexpr auto kPollTick = std::chrono::milliseconds(20);

std::mutex g_nodesLock;
std::set<CServedNode*> g_nodes;

std::string Relative(const char* path) { return path[0] == '/' ? path + 1 : path; }

// The node number of "dev/hidrawN", or -1.
int NodeNumber(const std::string& path) {
    constexpr std::string_view prefix = "dev/hidraw";
    if (!path.starts_with(prefix) || path.size() != prefix.size() + 1) return -1;
    const char digit = path.back();
    return digit >= '0' && digit <= '9' ? digit - '0' : -1;
}

// The tree as the devices' state files make it. Parsing them at every look would make one
// enumeration cost hundreds of parses, so the tree is kept until a file changes (the store
// replaces a file by renaming a new one over it: a new inode).
Tree CurrentTree() {
    static std::mutex lock;
    static std::vector<std::array<int64_t, 3>> key;
    static Tree tree;
    const sim::CSimStore store(sim::CSimStore::DefaultFolder());
    std::vector<std::array<int64_t, 3>> now;
    for (sim::SimKind kind : sim::kAllKinds) {
        struct stat st {};
        if (::stat(store.FileOf(kind).c_str(), &st) != 0) now.push_back({-1, -1, -1});
        else now.push_back({static_cast<int64_t>(st.st_ino), st.st_mtim.tv_sec * 1000000000 + st.st_mtim.tv_nsec, st.st_size});
    }
    std::lock_guard guard(lock);
    if (now != key || tree.empty()) {
        tree = BuildTree(PresentDevices());
        key = std::move(now);
    }
    return tree;
}

CServedNode* NodeOf(const fuse_file_info* fi) { return reinterpret_cast<CServedNode*>(fi->fh); }

void* Init(fuse_conn_info*, fuse_config* cfg) {
    // Nothing cached: every look sees the devices as they are now, as sysfs does.
    cfg->entry_timeout = 0;
    cfg->attr_timeout = 0;
    cfg->negative_timeout = 0;
    cfg->direct_io = 1;
    cfg->kernel_cache = 0;
    return nullptr;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info*) {
    const Tree tree = CurrentTree();
    const auto it = tree.find(Relative(path));
    if (it == tree.end()) return -ENOENT;
    std::memset(st, 0, sizeof *st);
    st->st_nlink = 1;
    switch (it->second.kind) {
    case TreeEntry::Kind::Folder:
        st->st_mode = S_IFDIR | 0755;
        st->st_nlink = 2;
        break;
    case TreeEntry::Kind::File:
        st->st_mode = S_IFREG | 0444;
        st->st_size = static_cast<off_t>(it->second.content.size());
        break;
    case TreeEntry::Kind::Link:
        st->st_mode = S_IFLNK | 0777;
        st->st_size = static_cast<off_t>(it->second.content.size());
        break;
    case TreeEntry::Kind::Node:
        st->st_mode = S_IFREG | 0660;  // a regular file: FUSE passes its ioctls to us
        break;
    }
    return 0;
}

int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags) {
    const Tree tree = CurrentTree();
    const std::string folder = Relative(path);
    const auto it = tree.find(folder);
    if (it == tree.end()) return -ENOENT;
    if (it->second.kind != TreeEntry::Kind::Folder) return -ENOTDIR;
    fill(buffer, ".", nullptr, 0, fuse_fill_dir_flags{});
    fill(buffer, "..", nullptr, 0, fuse_fill_dir_flags{});
    for (const std::string& name : ChildrenOf(tree, folder)) {
        struct stat st {};
        const TreeEntry::Kind kind = tree.at(folder.empty() ? name : folder + "/" + name).kind;
        st.st_mode = kind == TreeEntry::Kind::Folder ? S_IFDIR : kind == TreeEntry::Kind::Link ? S_IFLNK : S_IFREG;
        fill(buffer, name.c_str(), &st, 0, fuse_fill_dir_flags{});
    }
    return 0;
}

int ReadLink(const char* path, char* buffer, size_t size) {
    const Tree tree = CurrentTree();
    const auto it = tree.find(Relative(path));
    if (it == tree.end()) return -ENOENT;
    if (it->second.kind != TreeEntry::Kind::Link || size == 0) return -EINVAL;
    const size_t n = std::min(size - 1, it->second.content.size());
    std::memcpy(buffer, it->second.content.data(), n);
    buffer[n] = '\0';
    return 0;
}

int Open(const char* path, fuse_file_info* fi) {
    const std::string name = Relative(path);
    fi->direct_io = 1;
    fi->fh = 0;
    if (const int number = NodeNumber(name); number >= 0) {
        int error = 0;
        std::unique_ptr<CServedNode> node = CServedNode::Open(number, error);
        if (!node) return -error;
        fi->nonseekable = 1;
        std::lock_guard guard(g_nodesLock);
        fi->fh = reinterpret_cast<uint64_t>(node.get());
        g_nodes.insert(node.release());
        return 0;
    }
    if ((fi->flags & O_ACCMODE) != O_RDONLY) return -EACCES;
    const Tree tree = CurrentTree();
    const auto it = tree.find(name);
    if (it == tree.end()) return -ENOENT;
    return it->second.kind == TreeEntry::Kind::File ? 0 : -EISDIR;
}

int Read(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
    if (CServedNode* node = NodeOf(fi)) {
        const int n = node->Read({reinterpret_cast<uint8_t*>(buffer), size});
        if (n != -EAGAIN || (fi->flags & O_NONBLOCK) != 0) return n;
        // A blocking read waits for a report or the removal, as long as the reader does.
        int result = n;
        while (result == -EAGAIN && fuse_interrupted() == 0) {
            std::this_thread::sleep_for(kPollTick);
            result = node->Read({reinterpret_cast<uint8_t*>(buffer), size});
        }
        return result == -EAGAIN ? -EINTR : result;
    }
    const Tree tree = CurrentTree();
    const auto it = tree.find(Relative(path));
    if (it == tree.end()) return -ENODEV;  // removed while open, as a sysfs file of a removed device
    const std::string& content = it->second.content;
    if (offset < 0 || static_cast<size_t>(offset) >= content.size()) return 0;
    const size_t n = std::min(size, content.size() - static_cast<size_t>(offset));
    std::memcpy(buffer, content.data() + offset, n);
    return static_cast<int>(n);
}

int Ioctl(const char*, unsigned int command, void*, fuse_file_info* fi, unsigned int flags, void* data) {
    CServedNode* node = NodeOf(fi);
    if (node == nullptr || (flags & FUSE_IOCTL_COMPAT) != 0) return -ENOTTY;
    return node->Ioctl(command, {static_cast<uint8_t*>(data), _IOC_SIZE(command)});
}

int Poll(const char*, fuse_file_info* fi, fuse_pollhandle* handle, unsigned* revents) {
    CServedNode* node = NodeOf(fi);
    if (node == nullptr) {
        if (handle != nullptr) fuse_pollhandle_destroy(handle);
        *revents = POLLIN;
        return 0;
    }
    *revents = node->Poll(handle);
    return 0;
}

int Release(const char*, fuse_file_info* fi) {
    if (CServedNode* node = NodeOf(fi)) {
        std::lock_guard guard(g_nodesLock);
        g_nodes.erase(node);
        delete node;
    }
    return 0;
}

// Input reports and removals reach pollers within a tick.
void WakePollers(const std::atomic<bool>& stop) {
    while (!stop) {
        std::this_thread::sleep_for(kPollTick);
        std::lock_guard guard(g_nodesLock);
        for (CServedNode* node : g_nodes) node->Wake();
    }
}

int Usage() {
    std::fputs("usage: hidfuse [--sim-dir DIR] [--] COMMAND [ARG...]\n", stderr);
    return 2;
}

int Run(int argc, char** argv) {
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--sim-dir" && first + 1 < argc) ::setenv("PEXON_SIM_DIR", argv[++first], 1);
        else if (arg == "--") {
            ++first;
            break;
        } else if (arg.starts_with("-")) return Usage();
        else break;
    }
    if (first >= argc) return Usage();

    if (const std::string missing = MissingPrerequisite(); !missing.empty()) {
        std::fprintf(stderr, "hidfuse: cannot run here: %s\n", missing.c_str());
        return kSkipped;
    }
    if (const std::string error = EnterPrivateNamespace(); !error.empty()) {
        std::fprintf(stderr, "hidfuse: %s\n", error.c_str());
        return kSkipped;
    }

    const sim::CSimStore devices(sim::CSimStore::DefaultFolder());
    if (const std::string error = devices.Prepare(); !error.empty()) {
        std::fprintf(stderr, "hidfuse: %s\n", error.c_str());
        return 1;
    }
    if (const std::string error = ShareFolder(devices.Folder().string()); !error.empty()) {
        std::fprintf(stderr, "hidfuse: %s\n", error.c_str());
        return 1;
    }

    char pattern[] = "/tmp/hidfuse-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("hidfuse: mkdtemp");
        return 1;
    }
    const std::string served = pattern;

    fuse_operations ops{};
    ops.init = Init;
    ops.getattr = GetAttr;
    ops.readdir = ReadDir;
    ops.readlink = ReadLink;
    ops.open = Open;
    ops.read = Read;
    ops.ioctl = Ioctl;
    ops.poll = Poll;
    ops.release = Release;
    char program[] = "hidfuse";
    char* fuseArgv[] = {program, nullptr};
    fuse_args args = FUSE_ARGS_INIT(1, fuseArgv);
    fuse* fs = fuse_new(&args, &ops, sizeof ops, nullptr);
    fuse_opt_free_args(&args);  // fuse_new may have copied the arguments to the heap
    if (fs == nullptr || fuse_mount(fs, served.c_str()) != 0) {
        std::fputs("hidfuse: cannot mount the FUSE file system\n", stderr);
        ::rmdir(served.c_str());
        return kSkipped;
    }
    std::thread serving([fs] {
        fuse_loop_config* config = fuse_loop_cfg_create();
        fuse_loop_cfg_set_max_threads(config, 16);
        fuse_loop_cfg_set_clone_fd(config, 0);  // one channel serves every worker
        fuse_loop_mt(fs, config);
        fuse_loop_cfg_destroy(config);
    });
    std::atomic<bool> stop{false};
    std::thread waking([&stop] { WakePollers(stop); });

    // The command gets a namespace of its own in which /sys and /dev are covered; hidfuse
    // keeps the real ones, as its own threads read /sys too (glibc asks it for the number of
    // processors) and must never wait on the file system they serve.
    int status = 1;
    if (const pid_t child = ::fork(); child == 0) {
        // Everything but the device folder is private already.
        std::string error = ::unshare(CLONE_NEWNS) == 0 ? std::string() : std::string("unshare: ") + std::strerror(errno);
        if (error.empty()) error = CoverSysAndDev(served, static_cast<int>(sim::kAllKinds.size()));
        if (!error.empty()) {
            std::fprintf(stderr, "hidfuse: %s\n", error.c_str());
            ::_exit(1);
        }
        // libudev takes only devices on a file system of type sysfs unless told otherwise;
        // this is the switch it has for trees like this one.
        ::setenv("SYSTEMD_DEVICE_VERIFY_SYSFS", "0", 1);
        ::execvp(argv[first], argv + first);
        std::fprintf(stderr, "hidfuse: cannot run %s: %s\n", argv[first], std::strerror(errno));
        ::_exit(127);
    } else if (child > 0) {
        int wstatus = 0;
        while (::waitpid(child, &wstatus, 0) < 0 && errno == EINTR) {}
        status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    }

    stop = true;
    waking.join();
    fuse_exit(fs);
    fuse_unmount(fs);
    serving.join();
    fuse_destroy(fs);
    ::rmdir(served.c_str());
    std::fprintf(stderr, "hidfuse: %llu exchanges served\n", static_cast<unsigned long long>(CServedNode::ExchangesServed()));
    return status;
}

}  // namespace
}  // namespace pexon::hidfuse

int main(int argc, char** argv) { return pexon::hidfuse::Run(argc, argv); }
