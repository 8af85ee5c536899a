#!/usr/bin/env bash
# Runs Quillet's Windows build under Wine, inside a private X server, and checks what it does.
#
#   run-under-wine.sh prefix   BIN_DIR PREFIX APP_ID   makes the Wine prefix (once; slow)
#   run-under-wine.sh size     BIN_DIR PREFIX APP_ID   writes EstimatedSize = 15360 (REG_DWORD)
#   run-under-wine.sh wizard   BIN_DIR PREFIX APP_ID   an open setup wizard extends the wait
#   run-under-wine.sh refused  BIN_DIR PREFIX APP_ID   without administrator rights: the log line
#
# BIN_DIR holds quillet.exe and quillet_probe.exe; PREFIX is the Wine prefix the cases share.
# Prints what it checks; exits 0 when every check holds, 1 otherwise, 77 when Wine cannot run.
set -uo pipefail

case_name=$1
bin_dir=$2
for exe in quillet.exe quillet_probe.exe; do
  if [[ ! -f $bin_dir/$exe ]]; then
    echo "FAILED: $bin_dir/$exe is not built (the build folder's target quillet_windows builds it)"
    exit 1
  fi
done
bin_dir=$(cd "$bin_dir" && pwd)
export WINEPREFIX=$3
app_id=$4

export WINEDEBUG=-all
# Neither the .NET nor the HTML engine is needed, and their first-run installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
key="SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${app_id}_is1"
# Quillet's waits: 3 s, and 10 s more while the wizard is open. Wine's start adds a little.
start_wait_ms=3000
wizard_wait_ms=10000
slack_ms=6000

work=$(mktemp -d)
failures=0

cleanup() {
  # The Wine server of this prefix is ours alone; it must not outlive the X server it drew on.
  WINEPREFIX=$WINEPREFIX "$wineserver" -k 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAILED: $what"
    failures=$((failures + 1))
  fi
}

# Runs the rest of the command line with an X display of its own.
in_x() {
  xvfb-run -a -s "-screen 0 1024x768x24" "$@"
}

wine_cmd() {
  "$wine" "$@" 2>>"$work/wine-stderr" | tr -d '\r'
}

# The type and the number of value EstimatedSize, e.g. "REG_DWORD 15360"; "missing" if none.
read_size() {
  local line
  line=$(wine_cmd reg query "HKLM\\$key" /v EstimatedSize | grep -E '^\s+EstimatedSize\s') || {
    echo missing
    return
  }
  read -r _ type value <<<"$line"
  if [[ $type == REG_DWORD ]]; then
    echo "$type $((value))"
  else
    echo "$type $value"
  fi
}

# Runs quillet.exe through the probe (debugger output, exit code and time); extra arguments
# go to the probe before the program's path.
run_quillet() {
  wine_cmd "$bin_dir/quillet_probe.exe" run "$@" "$bin_dir/quillet.exe" >"$work/run"
  cat "$work/run" | sed 's/^/  quillet: /'
}
field() { sed -n "s/^$1: //p" "$work/run"; }
debug_lines() { grep '^debug: ' "$work/run" | sed 's/^debug: //'; }

reset_key() {
  wine_cmd reg delete "HKLM\\$key" /f >/dev/null
}

between() { (($1 >= $2 && $1 < $3)); }

make_prefix() {
  if [[ -f $WINEPREFIX/.quillet-ready ]]; then
    echo "ok: Wine prefix $WINEPREFIX exists"
    return
  fi
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  local started=$SECONDS
  in_x bash -c '"$1" wineboot --init && "$2" -w' _ "$wine" "$wineserver" >"$work/boot" 2>&1
  if [[ -f $WINEPREFIX/system.reg ]]; then
    touch "$WINEPREFIX/.quillet-ready"
    echo "ok: Wine prefix made in $((SECONDS - started)) s"
  else
    cat "$work/boot"
    echo "FAILED: Wine could not make its prefix"
    failures=1
  fi
}

case_size() {
  reset_key
  # A value of another type in its place is replaced, not kept.
  wine_cmd reg add "HKLM\\$key" /v EstimatedSize /t REG_SZ /d "1 GB" /f >/dev/null
  check "the stand-in value is there before the run" [ "$(read_size)" = "REG_SZ 1 GB" ]
  run_quillet
  check "Quillet exits with 0" [ "$(field exit)" = 0 ]
  check "nothing is reported on the debugger output" [ -z "$(debug_lines)" ]
  local size
  size=$(read_size)
  echo "  EstimatedSize read back: $size"
  check "EstimatedSize is the REG_DWORD 15360" [ "$size" = "REG_DWORD 15360" ]
  local elapsed
  elapsed=$(field elapsed-ms)
  check "without a setup wizard the run takes 3 s ($elapsed ms)" \
    between "${elapsed:-0}" $start_wait_ms $((start_wait_ms + slack_ms))
}

case_wizard() {
  reset_key
  # The wizard stays open well past Quillet's first wait and closes before the second ends.
  local wizard_seconds=9
  # Straight into the file (no pipe that would hold "ready" back until the end).
  "$wine" "$bin_dir/quillet_probe.exe" wizard $wizard_seconds >"$work/wizard" 2>>"$work/wine-stderr" &
  local wizard_pid=$!
  for _ in $(seq 300); do
    grep -q '^ready' "$work/wizard" 2>/dev/null && break
    kill -0 $wizard_pid 2>/dev/null || break
    sleep 0.1
  done
  check "the setup wizard window is open" grep -q '^ready' "$work/wizard"
  run_quillet
  wait $wizard_pid
  check "the setup wizard closed by itself" grep -q '^closed' "$work/wizard"
  check "Quillet exits with 0" [ "$(field exit)" = 0 ]
  check "EstimatedSize is the REG_DWORD 15360" [ "$(read_size)" = "REG_DWORD 15360" ]
  local elapsed
  elapsed=$(field elapsed-ms)
  check "with the setup wizard open the run takes 13 s ($elapsed ms)" \
    between "${elapsed:-0}" $((start_wait_ms + wizard_wait_ms)) $((start_wait_ms + wizard_wait_ms + slack_ms))
}

case_refused() {
  reset_key
  # As on Windows: the key may be changed by administrators only.
  wine_cmd "$bin_dir/quillet_probe.exe" admins-only "$key" >"$work/protect"
  check "the uninstall key is writable by administrators only" grep -q '^protected' "$work/protect"
  run_quillet --limited
  local expected="RegCreateKeyEx failed(0x5): $key"
  check "without administrator rights the debugger output says: $expected" [ "$(debug_lines)" = "$expected" ]
  check "Quillet exits with 0 all the same" [ "$(field exit)" = 0 ]
  check "nothing was written" [ "$(read_size)" = missing ]
  # The same key with administrator rights: the refusal came from the rights alone.
  run_quillet
  check "with administrator rights nothing is reported" [ -z "$(debug_lines)" ]
  check "with administrator rights EstimatedSize is the REG_DWORD 15360" [ "$(read_size)" = "REG_DWORD 15360" ]
}

if [[ $case_name != prefix && ! -f $WINEPREFIX/.quillet-ready ]]; then
  echo "skipped: the Wine prefix $WINEPREFIX was not made"
  exit 77
fi

if [[ ${QUILLET_IN_X:-} != 1 && $case_name != prefix ]]; then
  # Everything of one case runs in one X server, so the wizard's window and Quillet's look-up
  # meet on the same desktop.
  QUILLET_IN_X=1 in_x "$0" "$@"
  exit $?
fi

if [[ $case_name != prefix ]]; then
  # A server that stays up between the case's Wine commands spares each its start-up.
  "$wineserver" -p
fi

case $case_name in
  prefix) make_prefix ;;
  size) case_size ;;
  wizard) case_wizard ;;
  refused) case_refused ;;
  *)
    echo "unknown case $case_name"
    exit 2
    ;;
esac

if ((failures > 0)); then
  echo "wine stderr:"
  cat "$work/wine-stderr" 2>/dev/null
  exit 1
fi
exit 0
