#!/usr/bin/env bash
# Installs the Debian package on a fresh, minimal Debian 12 (a root made by debootstrap, as a
# newcomer's machine would be) and checks it as a user would: apt-get installs it with what it
# needs, morvik-batch --version prints the version, the installed sample pass decodes, the
# desktop entry and the metainfo validate, `man morvik-batch` shows the page, and removing the
# package (then what it pulled in) leaves no file behind. Runs as root (chroot).
# usage: scripts/check-deb-fresh.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")
root=/tmp/fresh-deb-root
base=/tmp/fresh-minbase.tar
log=/tmp/fresh-deb.log
: >"$log"

if [ ! -f "$base" ]; then
  command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null
  mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  rm -rf /tmp/fresh-build
  debootstrap --variant=minbase bookworm /tmp/fresh-build ${mirror:+"$mirror"} >>"$log" 2>&1
  tar -C /tmp/fresh-build -cf "$base" . && rm -rf /tmp/fresh-build
fi
cleanup() { for m in proc sys dev/pts dev; do umount -l "$root/$m" 2>/dev/null || true; done; }
cleanup
rm -rf "$root" && mkdir -p "$root" && tar -C "$root" -xf "$base"
cp /etc/resolv.conf "$root/etc/resolv.conf"
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/" && rm -f "$root/etc/apt/sources.list"
fi
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"
trap cleanup EXIT
cp "$deb" "$root/root/"
package=/root/$(basename "$deb")

in_root() { chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
step() { echo "== $*"; }
fail() {
  echo "FAIL: $* (log: $log)" >&2
  exit 1
}

step "apt-get update; the validators and man, which are not the package's to bring"
in_root apt-get update -qq >>"$log" 2>&1 || fail "apt-get update"
in_root apt-get install -y -qq --no-install-recommends man-db desktop-file-utils appstream >>"$log" 2>&1 ||
  fail "installing man-db desktop-file-utils appstream"
files_before() { in_root find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /var/lib/apt -o -path /var/cache -o -path /var/log -o -path /var/lib/dpkg -o -path /tmp -o -path /root \) -prune -o -print | LC_ALL=C sort; }
files_before >/tmp/fresh-deb-before.txt
in_root dpkg-query -W -f='${Package}\n' | LC_ALL=C sort >/tmp/fresh-deb-packages-before.txt

step "apt-get install $package"
in_root apt-get install -y --no-install-recommends "$package" >>"$log" 2>&1 || fail "apt-get install"
in_root dpkg-query -W -f='${Package}\n' | LC_ALL=C sort >/tmp/fresh-deb-packages-after.txt
echo "   pulled in $(comm -13 /tmp/fresh-deb-packages-before.txt /tmp/fresh-deb-packages-after.txt | wc -l) packages"

step "morvik-batch --version"
version=$(in_root morvik-batch --version) || fail "morvik-batch --version"
echo "   $version"
[[ $version =~ ^morvik-batch\ [0-9] ]] || fail "morvik-batch --version printed: $version"

step "morvik-batch open-kiss /usr/share/doc/morvik-decoder/examples/pass.kss \\; state"
in_root morvik-batch open-kiss /usr/share/doc/morvik-decoder/examples/pass.kss \; state >/tmp/fresh-deb-state.json 2>>"$log" ||
  fail "the sample pass"
records=$(grep -o '"RecordCount": *[0-9]*' /tmp/fresh-deb-state.json | grep -o '[0-9]*$')
echo "   RecordCount $records, program folder $(in_root sh -c 'ls -d /root/.local/share/morvik-decoder')"
[ "$records" = 300 ] || fail "the sample pass gave $records records, not 300"

step "morvik-decoder --version (no display)"
in_root morvik-decoder --version || fail "morvik-decoder --version"

step "desktop-file-validate, appstreamcli validate"
in_root desktop-file-validate /usr/share/applications/io.github.morvik1.MorvikDecoder.desktop || fail "desktop-file-validate"
in_root appstreamcli validate --no-net /usr/share/metainfo/io.github.morvik1.MorvikDecoder.metainfo.xml || fail "appstreamcli validate"

step "man morvik-batch"
in_root env MANWIDTH=80 MANPAGER=cat man morvik-batch >/tmp/fresh-deb-man.txt 2>>"$log" || fail "man morvik-batch"
head -n 3 /tmp/fresh-deb-man.txt | sed 's/^/   /'
grep -q "morvik-batch" /tmp/fresh-deb-man.txt || fail "man morvik-batch shows no page"

step "the window starts (offscreen) and loads the sample pass"
in_root env QT_QPA_PLATFORM=offscreen timeout 5 morvik-decoder /usr/share/doc/morvik-decoder/examples/pass.kss >>"$log" 2>&1 && status=0 || status=$?
[ "$status" = 124 ] || fail "morvik-decoder ended with $status before 5 s"

step "apt-get purge morvik-decoder, then autoremove what it pulled in"
in_root apt-get purge -y morvik-decoder >>"$log" 2>&1 || fail "apt-get purge"
in_root apt-get autoremove --purge -y >>"$log" 2>&1 || fail "apt-get autoremove"
in_root rm -rf /root/.local/share/morvik-decoder  # the user's own files, which apt leaves alone
files_before >/tmp/fresh-deb-after.txt
left=$(comm -13 /tmp/fresh-deb-before.txt /tmp/fresh-deb-after.txt)
if [ -n "$left" ]; then
  echo "$left" | head -20 >&2
  fail "files left behind after removal"
fi
in_root dpkg-query -W -f='${Package}\n' | LC_ALL=C sort >/tmp/fresh-deb-packages-end.txt
cmp -s /tmp/fresh-deb-packages-before.txt /tmp/fresh-deb-packages-end.txt ||
  fail "packages left after autoremove: $(comm -13 /tmp/fresh-deb-packages-before.txt /tmp/fresh-deb-packages-end.txt | tr '\n' ' ')"
echo "fresh Debian 12: the package installs, works and leaves nothing behind"
