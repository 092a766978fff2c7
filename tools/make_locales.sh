#!/usr/bin/env bash
# Makes the locales the number tests run in (German and French, whose decimal mark is a
# comma), where the system lacks them. Needs the "locales" package (tools/setup.sh --tests)
# and root; exits 1 when a locale could not be made.
set -uo pipefail
status=0
for name in de_DE fr_FR; do
  if locale -a 2>/dev/null | grep -qix "$name.utf-\?8"; then
    continue
  fi
  if ! ${SUDO:-} localedef -i "$name" -c -f UTF-8 "$name.UTF-8" 2>/dev/null; then
    echo "cannot make the locale $name.UTF-8 (run as root after tools/setup.sh --tests)" >&2
    status=1
  fi
done
exit $status
