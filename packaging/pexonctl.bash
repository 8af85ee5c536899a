# bash completion for pexonctl (installed as bash-completion/completions/pexonctl)
_pexonctl() {
    local cur prev words cword
    _init_completion || return

    local commands="catalogue texts profiles set macros devices apply watch --help --version"
    if [[ $cword -eq 1 ]]; then
        COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        return
    fi
    case "$prev" in
        --family) COMPREPLY=($(compgen -W "mouse keyboard pad all" -- "$cur")); return ;;
        --flags) COMPREPLY=($(compgen -W "keys general ledmatrix system" -- "$cur")); return ;;
        --folder) return ;;
        --direction) COMPREPLY=($(compgen -W "up down clockwise anticlockwise left right" -- "$cur")); return ;;
        --cycle) COMPREPLY=($(compgen -W "on off" -- "$cur")); return ;;
    esac
    case "${words[1]}" in
        catalogue) COMPREPLY=($(compgen -W "--summary" -- "$cur")) ;;
        texts) COMPREPLY=($(compgen -W "--file" -- "$cur")) ;;
        profiles)
            if [[ $cword -eq 2 ]]; then
                COMPREPLY=($(compgen -W "list show add rename delete select export import" -- "$cur"))
            elif [[ ${words[2]} == import && $cword -eq 3 ]]; then
                _filedir bk
            elif [[ ${words[2]} == import ]]; then
                COMPREPLY=($(compgen -W "--into" -- "$cur"))
            elif [[ ${words[2]} == export && $cword -eq 4 ]]; then
                _filedir bk
            fi ;;
        macros)
            if [[ $cword -eq 2 ]]; then
                COMPREPLY=($(compgen -W "list show import export" -- "$cur"))
            elif [[ ${words[2]} == import && $cur != -* ]]; then
                _filedir mck
            elif [[ ${words[2]} == import ]]; then
                COMPREPLY=($(compgen -W "--folder" -- "$cur"))
            elif [[ ${words[2]} == export && $cword -eq 4 ]]; then
                _filedir mck
            fi ;;
        set)
            local i setting=""
            for ((i = 2; i < cword; i++)); do
                case "${words[i]}" in
                    --profile) ((i++)) ;;
                    --*) ;;
                    *) setting=${words[i]}; break ;;
                esac
            done
            if [[ -z $setting ]]; then
                COMPREPLY=($(compgen -W "--profile --apply --help dpi dpi-colour dpi-level xy-separate rate button key lighting program" -- "$cur"))
            elif [[ $setting == lighting && $prev == lighting ]]; then
                COMPREPLY=($(compgen -W "mouse keyboard pad" -- "$cur"))
            elif [[ $setting == lighting && " ${words[*]} " == *" keyboard "* ]]; then
                COMPREPLY=($(compgen -W "--effect --speed --brightness --direction --colour --cycle --group --group-colour --apply" -- "$cur"))
            elif [[ $setting == lighting ]]; then
                COMPREPLY=($(compgen -W "--effect --speed --brightness --direction --colours --cycle --apply" -- "$cur"))
            else
                COMPREPLY=($(compgen -W "--apply" -- "$cur"))
            fi ;;
        apply) COMPREPLY=($(compgen -W "--profile --family --flags --keep-desktop --help" -- "$cur")) ;;
        watch) COMPREPLY=($(compgen -W "--count --help" -- "$cur")) ;;
    esac
} && complete -F _pexonctl pexonctl
