#!/usr/bin/env bash
# Makes the Debian package from a build with CPack and checks its control fields (the version,
# section hamradio, a maintainer, dependencies found from the shared libraries) and that it holds
# the programs and nothing outside /usr.
# usage: check-deb.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" ||
  { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$work/morvik-decoder_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = morvik-decoder ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = hamradio ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
field Description | head -1 | grep -q "Morvik-1" || fail "Description: $(field Description)"
depends=$(field Depends)
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqcustomplot libssl3; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
for path in ./usr/bin/morvik-decoder ./usr/bin/morvik-batch \
  ./usr/share/man/man1/morvik-batch.1.gz ./usr/share/doc/morvik-decoder/examples/pass.kss; do
  grep -qx "$path" "$work/contents" || fail "the package lacks $path"
done
outside=$(grep -v -e '^\./$' -e '^\./usr/' "$work/contents" || true)
[ -z "$outside" ] || fail "the package holds files outside /usr: $outside"
echo "the Debian package: all checks passed ($(field Depends))"
