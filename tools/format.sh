#!/usr/bin/env bash
# Formats every .cpp and .h of the repository, tracked or new (untracked but not ignored):
# braces on every branch first (clang-tidy's readability-braces-around-statements, since
# clang-format 14 cannot add them), then the project's .clang-format. --check changes
# nothing and fails, naming each file that differs and each branch without braces.
# Usage: tools/format.sh [--check]   (ZIMBRO_JOBS=N reads N files at once; default: all cores)
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
if [ -z "$format" ] || [ -z "$tidy" ]; then
  tools/install_packages.sh clang-format clang-tidy
  format=$(command -v clang-format-14 || command -v clang-format)
  tidy=$(command -v clang-tidy-14 || command -v clang-tidy)
fi
check=false
[ "${1:-}" = "--check" ] && check=true
jobs="${ZIMBRO_JOBS:-$(nproc)}"

files=()
while IFS= read -r f; do
  [ -f "$f" ] && files+=("$f")  # a tracked file deleted in the work tree is left out
done < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | sort -u)

# Braces. Each file is read as a file of its own, headers too, with the folders the code
# includes from; the page's files as the browser build reads them, with emscripten's own
# headers (when tools/web.sh has installed it). The probes of the layers' walls
# (tests/layers/) are files meant not to compile, and are only formatted.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sysroot=/usr/share/emscripten/cache/sysroot
export tidy check work sysroot
braces() {
  local f=$1
  local out
  out=$work/$(echo "$f" | tr / _)
  local flags=(-std=c++20 -Isrc -Itests -I.)
  case "$f" in
    tests/layers/*) return 0 ;;
    src/host/web/*)
      if [ ! -f "$sysroot/include/emscripten.h" ]; then
        echo "$f" >"$out.skipped"
        return 0
      fi
      flags+=(-target wasm32-unknown-emscripten --sysroot="$sysroot" -D__EMSCRIPTEN__
              -DEMSCRIPTEN -D_LIBCPP_ABI_VERSION=2 -isystem "$sysroot/include/compat")
      ;;
    *)
      flags+=(-I/usr/include/SDL2 -D_REENTRANT -DZIMBRO_EXE='""' -DZIMBRO_SOURCE_DIR='""'
              -DZIMBRO_BUILD_DIR='""' -DZIMBRO_TOURNAMENT='""')
      ;;
  esac
  case "$f" in *.h) flags=(-x c++ "${flags[@]}") ;; esac
  local mode=(--fix)
  $check && mode=(--warnings-as-errors='*')
  "$tidy" --quiet "${mode[@]}" --checks='-*,readability-braces-around-statements' \
    "$f" -- "${flags[@]}" >"$out.log" 2>&1 || true
  if $check && grep -q "readability-braces-around-statements" "$out.log"; then
    grep "readability-braces-around-statements" "$out.log" | sed 's/: error: /: /' >"$out.unbraced"
  fi
  if grep -q "clang-diagnostic-error" "$out.log"; then
    { echo "$f:"; grep "clang-diagnostic-error" "$out.log" | head -3; } >"$out.unread"
  fi
}
export -f braces
printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} bash -c 'braces "$1"' _ {}

status=0
if compgen -G "$work/*.skipped" >/dev/null; then
  printf 'format: braces unchecked without emscripten'"'"'s headers (tools/web.sh installs them):\n' >&2
  cat "$work"/*.skipped | sed 's/^/  /' >&2
fi
if compgen -G "$work/*.unread" >/dev/null; then
  printf 'format: clang-tidy could not read:\n' >&2
  cat "$work"/*.unread | sed 's/^/  /' >&2
  status=1
fi
if compgen -G "$work/*.unbraced" >/dev/null; then
  printf 'branches without braces (tools/format.sh puts them in):\n' >&2
  cat "$work"/*.unbraced | sed 's/^/  /' >&2
  status=1
fi

if $check; then
  differ=()
  for f in "${files[@]}"; do
    if ! "$format" --style=file --dry-run --Werror "$f" >/dev/null 2>&1; then
      differ+=("$f")
    fi
  done
  if [ ${#differ[@]} -gt 0 ]; then
    printf 'not formatted (tools/format.sh formats them):\n' >&2
    printf '  %s\n' "${differ[@]}" >&2
    status=1
  fi
  [ $status -eq 0 ] && echo "format: all ${#files[@]} files as .clang-format has them, every branch braced"
  exit $status
fi
"$format" --style=file -i "${files[@]}"
echo "format: formatted ${#files[@]} files"
exit $status
