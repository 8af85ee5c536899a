# Shared by the packaging tests: starts the program as a desktop would and waits until it has
# read its program folder (it makes the data folder named by the catalogue's appdir, "Pexon",
# only after reading it), then ends it. Needs XDG_RUNTIME_DIR set to a private folder; the
# program gets a fresh data folder below it.
starts_and_reads_its_program_folder() {
    local home="$XDG_RUNTIME_DIR/start-data" log="$XDG_RUNTIME_DIR/start.log"
    rm -rf "$home"
    # exec: the program itself is the background job, so ending it leaves no shell behind.
    (trap - EXIT; export XDG_DATA_HOME="$home" QT_QPA_PLATFORM=offscreen; exec "$@" 2>"$log") &
    local pid=$! waited=0
    # The limit only guards against a hang.
    while [ ! -d "$home/Pexon" ] && kill -0 "$pid" 2>/dev/null && [ $waited -lt 300 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ -d "$home/Pexon" ] || { cat "$log" >&2; return 1; }
}
