/*
 * Builds the private mount world hidfuse runs a command in. Each function returns an error text,
 * or empty on success. Failed adds the text for the current errno to a short description of the
 * step. CoverSysAndDev assembles the new /dev in a temporary tmpfs and moves it over /dev only
 * once it is complete.
 */
#include "hidport/fuse/MountSetup.h"

#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pexon::hidfuse {

namespace {

// Must be called straight after the failing call, before anything else can change errno.
std::string Failed(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

std::string MissingPrerequisite() {
    // The effective user id decides this, not the real one.
    if (::geteuid() != 0) return "not root: a private mount namespace over /sys and /dev needs it";
    if (::access("/dev/fuse", R_OK | W_OK) != 0) return "no usable /dev/fuse";
    return {};
}

std::string EnterPrivateNamespace() {
    if (::unshare(CLONE_NEWNS) != 0) return Failed("unshare(CLONE_NEWNS)");
    // Recursively marking every mount private stops mount and unmount events in this namespace
    // from reaching the one it was made from, and the reverse.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return Failed("making / private");
    return {};
}

std::string ShareFolder(const std::string& folder) {
    // Propagation flags apply only to mount points, so the folder is first bound onto itself;
    // MS_SHARED then lets later mounts beneath it reach peer namespaces.
    if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) return Failed("binding " + folder);
    if (::mount(nullptr, folder.c_str(), nullptr, MS_SHARED, nullptr) != 0) return Failed("sharing " + folder);
    return {};
}

std::string CoverSysAndDev(const std::string& served, int nodes) {
    if (::mount((served + "/sys").c_str(), "/sys", nullptr, MS_BIND, nullptr) != 0) return Failed("binding sysfs");

    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/hidfuse-dev-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return Failed("mkdtemp");
    const std::string dev = pattern;
    if (::mount("tmpfs", dev.c_str(), "tmpfs", MS_NOSUID, "mode=755") != 0) return Failed("tmpfs for /dev");
    for (const char* name : {"null", "zero", "full", "random", "urandom", "tty"}) {
        const std::string from = std::string("/dev/") + name;
        const std::string to = dev + "/" + name;
        // Device files the host lacks are skipped instead of failing the setup.
        if (::access(from.c_str(), F_OK) != 0) continue;
        // A bind mount needs an existing target, so an empty file is created for each one first.
        const int fd = ::open(to.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0) return Failed("creating " + to);
        ::close(fd);
        if (::mount(from.c_str(), to.c_str(), nullptr, MS_BIND, nullptr) != 0) return Failed("binding " + from);
    }
    ::mkdir((dev + "/shm").c_str(), 01777);
    ::mount("tmpfs", (dev + "/shm").c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777");
    // The targets go through /proc/self, so each process that opens them sees its own descriptors.
    const char* fdLinks[][2] = {{"/proc/self/fd", "fd"}, {"/proc/self/fd/0", "stdin"}, {"/proc/self/fd/1", "stdout"},
                                {"/proc/self/fd/2", "stderr"}};
    for (const auto& [target, name] : fdLinks)
        if (::symlink(target, (dev + "/" + name).c_str()) != 0) return Failed(std::string("linking /dev/") + name);
    // Links hidraw0 to hidraw(nodes-1) to the served file system's nodes; nodes of 0 or less adds
    // none.
    for (int n = 0; n < nodes; ++n) {
        const std::string name = "hidraw" + std::to_string(n);
        if (::symlink((served + "/dev/" + name).c_str(), (dev + "/" + name).c_str()) != 0) return Failed("linking " + name);
    }
    // MS_MOVE swaps the finished tmpfs onto /dev in one step, so /dev is never seen half built;
    // the emptied temporary folder is then removed.
    if (::mount(dev.c_str(), "/dev", nullptr, MS_MOVE, nullptr) != 0) return Failed("moving the new /dev in place");
    ::rmdir(dev.c_str());
    return {};
}

}  // namespace pexon::hidfuse
