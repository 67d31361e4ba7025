#!/usr/bin/env bash
# Installs a build into a scratch root, as the package does, and checks what its users get:
# exactly the files of installed-files.txt; --version and --help of both programs (the window's
# without a display); the installed sample pass decoding; the desktop entry and the metainfo
# passing their validators; both manual pages free of warnings, indexed, naming every action and
# every key of the state; the bash completion completing actions, files and words.
# usage: check-install.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1
source=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log"
usr=$root/usr
doc=$usr/share/doc/morvik-decoder
id=io.github.morvik1.MorvikDecoder

# ---- the files
(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\.||' | LC_ALL=C sort) >"$work/files"
diff -u "$source/tests/packaging/installed-files.txt" "$work/files" ||
  fail "the installed files differ from installed-files.txt (- expected, + installed)"

# ---- the programs
batch=$usr/bin/morvik-batch
decoder=$usr/bin/morvik-decoder
[ "$("$batch" --version)" = "morvik-batch $version" ] || fail "morvik-batch --version"
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
[ "$("${no_display[@]}" "$decoder" --version)" = "morvik-decoder $version" ] ||
  fail "morvik-decoder --version without a display"
"${no_display[@]}" "$decoder" --help >"$work/help" || fail "morvik-decoder --help"
grep -q -- "--connect <URL>" "$work/help" || fail "morvik-decoder --help names no --connect"
status=0
QT_QPA_PLATFORM=offscreen "$decoder" --colour red >"$work/out" 2>"$work/err" || status=$?
[ "$status" = 2 ] || fail "morvik-decoder --colour red: exit status $status, not 2"
[ ! -s "$work/out" ] && grep -q "^morvik-decoder: Unknown option 'colour'" "$work/err" ||
  fail "morvik-decoder --colour red: the error is not on standard error alone"

mkdir "$work/home"
"$batch" --home "$work/home" open-kiss "$doc/examples/pass.kss" \; state >"$work/state.json"
[ "$(jq .RecordCount "$work/state.json")" = 300 ] || fail "the installed sample pass: no 300 records"

# ---- the desktop
desktop-file-validate "$usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" >"$work/appstream" 2>&1 ||
  { cat "$work/appstream" >&2; fail "appstreamcli validate"; }
grep -q "<release version=\"$version\" date=" "$usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo's newest release is not $version"

# ---- the manual pages
for page in morvik-batch morvik-decoder; do
  file=$usr/share/man/man1/$page.1.gz
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" >"$work/$page.txt" 2>"$work/$page.warnings"
  [ ! -s "$work/$page.warnings" ] || { cat "$work/$page.warnings" >&2; fail "man --warnings $page"; }
  grep -q "$version" "$work/$page.txt" || fail "the page $page does not show the version $version"
  lexgrog "$file" | grep -q "\"$page - " || fail "lexgrog finds no NAME line in $page"
done
# Every action and every key of the state, in bold as the page names them.
zcat "$usr/share/man/man1/morvik-batch.1.gz" | sed 's/\\-/-/g' >"$work/batch.roff"
named_in_bold() { grep -Eq "^\.BR? $1( |$|\\\\f)|\\\\fB$1\\\\f[RP]" "$work/batch.roff"; }
"$batch" --markdown-actions | sed -n 's/^| \([^|]*\)|.*/\1/p' | grep -o '`[a-z][a-z-]*' |
  tr -d '`' | grep -v '^action$' >"$work/actions"
[ -s "$work/actions" ] || fail "no actions in morvik-batch --markdown-actions"
while read -r action; do
  named_in_bold "$action" || fail "morvik-batch(1) does not name the action $action"
done <"$work/actions"
while read -r key; do
  named_in_bold "$key" || fail "morvik-batch(1) does not name the state key $key"
done < <(jq -r 'keys[]' "$work/state.json")

# ---- the bash completion: what a Tab after the typed line offers
completion=$usr/share/bash-completion/completions/morvik-batch
touch "$work/pass.kss" "$work/pass.csv"
offered() {
  (cd "$work" && bash --norc -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    COMP_LINE=$2 COMP_POINT=${#2}
    read -r -a COMP_WORDS <<<"$2"
    [[ $2 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _comp_morvik_batch morvik-batch "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    ((${#COMPREPLY[@]} == 0)) || printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | tr "\n" " "' _ "$completion" "$1")
}
expect_offered() {
  local got
  got=$(offered "$1")
  [ "$got" = "$2" ] || fail "completing \"$1\" offered \"$got\", not \"$2\""
}
expect_offered "morvik-batch open-" "open-continuum open-entry open-kiss open-satnogs "
expect_offered "morvik-batch --h" "--help --home "
expect_offered "morvik-batch open-kiss pass.k" "pass.kss "
expect_offered "morvik-batch open-kiss pass.kss \\; wri" \
  "write-alarms write-csv write-data-csv write-filled write-fragment-dump write-influx write-json write-mag write-tlm "
expect_offered "morvik-batch --home . channel 3 ';' click Ch" "ChannelBarBox "
expect_offered "morvik-batch slider " ""
echo "the installed program: all checks passed"
