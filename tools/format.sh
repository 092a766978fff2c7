#!/usr/bin/env bash
# Formats every tracked .cpp and .h with the project's .clang-format, after clang-tidy has
# put braces on every branch; --check changes nothing and fails, naming each file that differs.
# Usage: tools/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
if [ -z "$format" ] || { [ "${1:-}" != "--check" ] && [ -z "$tidy" ]; }; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq clang-format clang-tidy
  format=$(command -v clang-format-14 || command -v clang-format)
  tidy=$(command -v clang-tidy-14 || command -v clang-tidy)
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')

if [ "${1:-}" = "--check" ]; then
  differ=()
  for f in "${files[@]}"; do
    if ! "$format" --style=file --dry-run --Werror "$f" >/dev/null 2>&1; then
      differ+=("$f")
    fi
  done
  if [ ${#differ[@]} -gt 0 ]; then
    printf 'not formatted (tools/format.sh formats them):\n' >&2
    printf '  %s\n' "${differ[@]}" >&2
    exit 1
  fi
  echo "format: all ${#files[@]} files as .clang-format has them"
  exit 0
fi

# Braces first: clang-format cannot add them. One file at a time, so that a header shared by
# many files is fixed once.
dir=build-format
cmake -S . -B "$dir" -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
root=$PWD
unbraced=()
for f in "${files[@]}"; do
  case "$f" in
    *.cpp)
      "$tidy" -p "$dir" --quiet --fix --checks='-*,readability-braces-around-statements' \
        --header-filter="^$root/(src|tests|bench|tools)/" "$f" >/dev/null 2>&1 || unbraced+=("$f")
      ;;
  esac
done
if [ ${#unbraced[@]} -gt 0 ]; then
  # Files this build does not compile (the browser's) get no braces added: check them by eye.
  printf 'format: clang-tidy could not read, braces unchecked:\n' >&2
  printf '  %s\n' "${unbraced[@]}" >&2
fi
"$format" --style=file -i "${files[@]}"
echo "format: formatted ${#files[@]} files"
