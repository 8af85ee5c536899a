// The private world hidfuse runs a command in: its own mount namespace where /sys and /dev
// show only what the served file system holds (the virtual devices' sysfs entries and hidraw
// nodes) plus the few device files any program needs.
#pragma once

#include <string>

namespace pexon::hidfuse {

// Why hidfuse cannot run here (not root, no /dev/fuse), or empty.
std::string MissingPrerequisite();

// A mount namespace of this process's own, with mount events kept inside it. Must run while
// the process has one thread.
std::string EnterPrivateNamespace();

// Makes `folder` a mount of its own whose later mounts reach every namespace made from this
// one: a test in the command's namespace binds its device folder there for hidfuse to see.
std::string ShareFolder(const std::string& folder);

// Puts `served`/sys over /sys and a fresh /dev with null, zero, full, random, urandom, tty and
// links to `served`/dev/hidraw0..2 over /dev. An error text, or empty.
std::string CoverSysAndDev(const std::string& served, int nodes);

}  // namespace pexon::hidfuse
