# bash completion for kelvara-cli: the commands, the options, and file names where an argument is a path.

_kelvara_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local commands="union intersect not-intersect set-p extract-k compress expand"
  local command="" position=0 i word
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ -z $command ]]; then
      [[ $word == -* ]] || command=$word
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

  # How many leading arguments are paths, and the command's own option.
  local paths=0 flag=""
  case $command in
    union) paths=3 flag=--keep-smaller-p ;;
    intersect | not-intersect) paths=4 flag=--keep-smaller-p ;;
    set-p | extract-k | compress) paths=2 ;;
    expand) paths=2 flag=--no-normalize ;;
    *) return 0 ;;
  esac

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$flag --help" -- "$cur"))
  elif ((position < paths)); then
    # One name a line, so that names with spaces stay whole; the shell quotes them when inserting.
    local IFS=$'\n'
    COMPREPLY=($(compgen -f -- "$cur"))
    compopt -o filenames 2>/dev/null
  fi
  return 0
}

complete -F _kelvara_cli kelvara-cli
