#!/usr/bin/env bash
# Installs the build into a fresh prefix and uses it as a user would: the commands on the PATH
# find their program folder, the hidraw build is the library they load, the virtual devices
# are one variable away, the desktop entry, icon and udev rule are in place, and the autostart
# entry starts the installed program.
set -euo pipefail
source "$(dirname "$0")/start-lib.sh"
build="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "FAIL: $*" >&2; exit 1; }

installed=$(cmake --install "$build" --prefix "$prefix" 2>&1) || fail "cmake --install failed: $installed"
# Below a prefix udev does not read, the install says how to put the rule where it does.
grep -qF "sudo cp $prefix/lib/udev/rules.d/70-vexa-hidraw.rules /etc/udev/rules.d/" <<<"$installed" ||
    fail "the install does not say how to reach udev: $installed"

program="$prefix/lib/pexon"
for f in pexon pexonctl vexasim quillet libhidport.so libhidport-sim.so libskinmenu.so Cfg.ini Led.ini text.xml \
         appico.ico skins/mak.skn skins/manifest.txt; do
    [ -e "$program/$f" ] || fail "$program/$f is missing"
done
[ ! -e "$program/pexon.png" ] || fail "the desktop icon landed in the program folder"
[ ! -e "$prefix/bin/quillet" ] || fail "the installer's helper landed on the PATH"
for f in bin/pexon bin/pexonctl share/applications/pexon.desktop share/icons/hicolor/256x256/apps/pexon.png \
         lib/udev/rules.d/70-vexa-hidraw.rules share/bash-completion/completions/pexonctl \
         share/man/man1/pexonctl.1; do
    [ -e "$prefix/$f" ] || fail "$prefix/$f is missing"
done
grep -q '^Exec=pexon$' "$prefix/share/applications/pexon.desktop" || fail "the desktop entry does not start pexon"
autostart="$prefix/etc/xdg/autostart/pexon.desktop"
[ -f "$autostart" ] || fail "$autostart is missing"
grep -qx "Exec=\"$prefix/bin/pexon\"" "$autostart" || fail "the autostart entry does not start the installed pexon"
grep -qx "TryExec=$prefix/bin/pexon" "$autostart" || fail "the autostart entry does not check for the installed pexon"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/pexon.desktop" "$autostart" || fail "a desktop entry is not valid"
fi

# The installed commands, with nothing pointing them at the build.
unset PEXON_PROGRAM_DIR PEXON_HIDPORT PEXON_SIM_DIR
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run" XDG_CURRENT_DESKTOP=
mkdir -m 700 "$work/run"
summary=$("$prefix/bin/pexonctl" catalogue --summary) || fail "pexonctl catalogue --summary failed"
grep -qi 'mouse' <<<"$summary" || fail "the summary names no mouse: $summary"
"$prefix/bin/pexonctl" devices | grep -q '"library": "hidraw"' || fail "the installed library is not the hidraw build"

export PEXON_HIDPORT="$program/libhidport-sim.so" PEXON_SIM_DIR="$work/sim"
mkdir -m 700 "$work/sim"
"$prefix/bin/pexonctl" apply --family all | grep -qx 'pad: applied' || fail "the virtual devices were not configured"

# What the autostart entry runs at login: the installed program, which finds its own folder.
starts_and_reads_its_program_folder "$(sed -n 's/^TryExec=//p' "$autostart")" || fail "the autostart command did not start pexon"
echo "installed and used: $prefix"
