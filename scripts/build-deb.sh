#!/usr/bin/env bash
# Builds the Debian package of the program in Release (CPack, DEB generator): both programs, their
# manual pages, the desktop entry, icon and metainfo, the bash completion, the examples and the
# user guide. Installs what is missing first. The last line printed is the path of the .deb.
# usage: scripts/build-deb.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset deb >/dev/null
cmake --build --preset deb
rm -f build/deb/package/*.deb
cpack --preset deb >/dev/null
debs=(build/deb/package/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "cpack made no single .deb in build/deb/package" >&2
  exit 1
fi
realpath "${debs[0]}"
