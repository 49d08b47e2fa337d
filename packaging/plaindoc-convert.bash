# bash completion for plaindoc-convert: its options; after them the files whose
# names match the web-page mask (or the one --mask gives), letter case ignored as
# the program ignores it, and folders, which -r converts whole.

_plaindoc_convert_files() {  # MASK: complete $cur with matching files and folders
  local mask=$1 path base pattern patterns=() nocase
  local IFS=';'
  read -r -a patterns <<<"$mask"
  IFS=$' \t\n'
  nocase=$(shopt -p nocasematch)
  shopt -s nocasematch
  while IFS= read -r path; do
    if [[ -d $path ]]; then
      COMPREPLY+=("$path")
      continue
    fi
    base=${path##*/}
    for pattern in "${patterns[@]}"; do
      # In the mask only * and ? are special; a bracket stands for itself.
      pattern=${pattern//[/\\[}
      if [[ -n $pattern && $base == $pattern ]]; then
        COMPREPLY+=("$path")
        break
      fi
    done
  done < <(compgen -f -- "$cur")
  $nocase
  compopt -o filenames
}

_plaindoc_convert() {
  local cur prev words cword split
  _init_completion -s || return

  case $prev in
    -w | --line-length | -j | --jobs)
      return  # a number
      ;;
    -t | --type)
      COMPREPLY=($(compgen -W 'txt text asc' -- "$cur"))
      return
      ;;
    --mask)
      # Quoted, so that the shell hands the wildcards over as they are.
      [[ -z $cur ]] && COMPREPLY=("'*.htm*;*.sht*'")
      return
      ;;
    --links)
      COMPREPLY=($(compgen -W 'inline end none' -- "$cur"))
      return
      ;;
    -h | --help | --version)
      return
      ;;
  esac
  $split && return

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W '-w --line-length -t --type --stdout -j --jobs -r --recursive
      --mask -u --utf8 -m --main-content --no-marks --no-wrap --links -h --help
      --version' -- "$cur"))
    [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
    return
  fi

  local i mask='*.htm*;*.sht*'
  for ((i = 1; i < cword; i++)); do
    case ${words[i]} in
      --mask) mask=${words[i + 1]-} ;;
      --mask=*) mask=${words[i]#--mask=} ;;
    esac
  done
  # The mask as typed: its quotes are taken off, and nothing in it is run.
  mask=${mask#[\'\"]}
  mask=${mask%[\'\"]}
  _plaindoc_convert_files "$mask"
} &&
  complete -F _plaindoc_convert plaindoc-convert
