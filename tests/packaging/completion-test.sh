#!/usr/bin/env bash
# pexonctl's bash completion, driven as bash-completion drives it: each line is what the user
# has typed before pressing Tab, followed by the words the completion must offer.
set -euo pipefail
script="$1"
framework=/usr/share/bash-completion/bash_completion
[ -r "$framework" ] || { echo "bash-completion is not installed"; exit 77; }
# shellcheck disable=SC1090
source "$framework"
source "$script"

failures=0
expect() {
    local line="$1" want="$2"
    COMP_LINE="$line"
    COMP_POINT=${#line}
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _pexonctl
    local got="${COMPREPLY[*]}"
    if [[ $got != "$want" ]]; then
        echo "after '$line': offered '$got', expected '$want'"
        failures=$((failures + 1))
    fi
}

expect "pexonctl pro" "profiles"
expect "pexonctl profiles " "list show add rename delete select export import"
expect "pexonctl macros i" "import"
expect "pexonctl set --profile 3 li" "lighting"
expect "pexonctl set lighting " "mouse keyboard pad"
expect "pexonctl set lighting pad --c" "--colours --cycle"
expect "pexonctl set lighting keyboard --g" "--group --group-colour"
expect "pexonctl set lighting keyboard --cycle " "on off"
expect "pexonctl apply --family " "mouse keyboard pad all"
expect "pexonctl apply --k" "--keep-desktop"
exit $((failures > 0))
