# bash completion for kelvara-cli: the commands, the options, and file names where an argument is a path.

_kelvara_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD - 1]}
  local commands="union intersect not-intersect subtract set-p extract-k split info compress expand"
  local command="" position=0 i word
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ -z $command ]]; then
      [[ $word == -* ]] || command=$word
    elif [[ $word == --parts || $word == --lines ]]; then
      ((i++))  # the option's value is no argument
    elif [[ $word != -* ]]; then
      ((position++))
    fi
  done

  if [[ -z $command ]]; then
    if [[ $cur == -* ]]; then
      COMPREPLY=($(compgen -W "-y --yes --help --version" -- "$cur"))
    else
      COMPREPLY=($(compgen -W "$commands" -- "$cur"))
    fi
    return 0
  fi

  # How many leading arguments are paths (-1: all of them), and the command's own options.
  local paths=0 flags=""
  case $command in
    union) paths=-1 flags=--keep-smaller-p ;;
    intersect | not-intersect) paths=4 flags=--keep-smaller-p ;;
    subtract) paths=3 ;;
    set-p | extract-k | compress) paths=2 ;;
    split) paths=2 flags="--parts --lines" ;;
    info) paths=-1 flags=--json ;;
    expand) paths=2 flags=--no-normalize ;;
    *) return 0 ;;
  esac

  # A count comes after --parts and --lines.
  [[ $prev == --parts || $prev == --lines ]] && [[ $command == split ]] && return 0
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$flags --help" -- "$cur"))
  elif ((paths < 0 || position < paths)); then
    # One name a line, so that names with spaces stay whole; the shell quotes them when inserting.
    local IFS=$'\n'
    COMPREPLY=($(compgen -f -- "$cur"))
    compopt -o filenames 2>/dev/null
  fi
  return 0
}

complete -F _kelvara_cli kelvara-cli
