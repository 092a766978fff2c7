#!/usr/bin/env bash
# Installs those of the named Debian packages that are not installed yet, through apt-get
# (with sudo when not root); says nothing when all are there. Every script that needs a
# package installs it through here, so a fresh machine gets what the project's files name.
# Usage: tools/install_packages.sh [--quiet] PACKAGE...   (--quiet hides apt-get's own output)
set -euo pipefail
quiet=false
if [ "${1:-}" = "--quiet" ]; then
  quiet=true
  shift
fi
missing=()
for p in "$@"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -gt 0 ] || exit 0
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
$sudo apt-get update -qq
if $quiet; then
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
else
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
