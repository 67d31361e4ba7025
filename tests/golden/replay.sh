#!/usr/bin/env bash
# Replays one recorded morvik-batch session over the sample recordings and compares everything it
# produced, byte for byte, with the outputs kept in the expected folder.
#
# usage: replay.sh MORVIK_BATCH EXAMPLES_DIR EXPECTED_DIR CASE
#        replay.sh MORVIK_BATCH EXAMPLES_DIR EXPECTED_DIR --update [CASE...]
#
# The cases are the lines of cases.txt beside this script. Each case runs in a fresh temporary
# folder holding a copy of EXAMPLES_DIR, with `--home home` and the case's arguments, all paths
# relative so that no temporary path can reach an output. What is kept of a run, per case:
#   stdout, stderr, status     the streams and the exit status of morvik-batch
#   tree.txt                   every file and folder left in the temporary folder, with its type
#   folder/PATH                every file the run created or changed there
# --update writes these as the new expected outputs: of the named cases, or of every case (then the
# expected outputs of cases no longer listed are removed).
set -euo pipefail

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cases_file="$script_dir/cases.txt"

usage() {
  echo "usage: replay.sh MORVIK_BATCH EXAMPLES_DIR EXPECTED_DIR CASE" >&2
  echo "       replay.sh MORVIK_BATCH EXAMPLES_DIR EXPECTED_DIR --update [CASE...]" >&2
  exit 2
}

[ $# -ge 4 ] || usage
absolute() { (cd "$(dirname "$1")" && printf '%s/%s\n' "$(pwd)" "$(basename "$1")"); }
batch=$(absolute "$1")
examples=$(cd "$2" && pwd)
expected=$(absolute "$3")
shift 3
[ -x "$batch" ] || { echo "replay: $batch is not an executable" >&2; exit 2; }

# The case table: name -> arguments (one line of cases.txt, split on blanks; never evaluated).
declare -A case_line=()
case_names=()
line_number=0
while IFS= read -r line || [ -n "$line" ]; do
  line_number=$((line_number + 1))
  [[ "$line" =~ ^[[:space:]]*(#|$) ]] && continue
  read -r -a fields <<<"$line"
  name=${fields[0]}
  if ! [[ "$name" =~ ^[a-z0-9][a-z0-9-]*$ ]] || [ -n "${case_line[$name]+set}" ]; then
    echo "replay: cases.txt:$line_number: bad or repeated case name '$name'" >&2
    exit 2
  fi
  case_line[$name]=$line
  case_names+=("$name")
done <"$cases_file"

work=$(mktemp -d "${TMPDIR:-/tmp}/morvik-golden.XXXXXX")
trap 'rm -rf -- "$work"' EXIT

# Runs case $1 and leaves what it produced in $work/$1/actual.
run_case() {
  local name=$1
  local fields arguments folder actual status=0 path
  read -r -a fields <<<"${case_line[$name]}"
  arguments=("${fields[@]:1}")
  folder="$work/$name/folder"
  actual="$work/$name/actual"
  mkdir -p "$folder" "$actual/folder"
  cp -R -- "$examples"/. "$folder"/
  chmod -R u+w -- "$folder"

  # The C locale pins the default decimal separator and the system's error texts.
  (cd "$folder" && LC_ALL=C "$batch" --home home "${arguments[@]}") \
    >"$actual/stdout" 2>"$actual/stderr" || status=$?
  echo "$status" >"$actual/status"

  (cd "$folder" && find . -mindepth 1 -printf '%y %P\n' | LC_ALL=C sort) >"$actual/tree.txt"
  while IFS= read -r -d '' path; do
    if [ -f "$examples/$path" ] && cmp -s -- "$examples/$path" "$folder/$path"; then
      continue
    fi
    mkdir -p -- "$(dirname "$actual/folder/$path")"
    cp -- "$folder/$path" "$actual/folder/$path"
  done < <(cd "$folder" && find . -type f -printf '%P\0')
}

# Empty files count as text, so that a stream that became non-empty shows as a diff.
is_text() { [ ! -s "$1" ] || LC_ALL=C grep -qI '' -- "$1"; }

files_under() { (cd "$1" && find . -type f -printf '%P\n' | LC_ALL=C sort); }

# Compares $work/$1/actual with the expected outputs of case $1; prints every difference.
compare_case() {
  local name=$1
  local want="$expected/$name" got="$work/$name/actual"
  local failed=0 path
  if [ ! -d "$want" ]; then
    echo "golden $name: no expected outputs in $want (run replay.sh with --update $name)"
    return 1
  fi
  while IFS= read -r path; do
    echo "golden $name: missing $path (expected, not produced)"
    failed=1
  done < <(LC_ALL=C comm -23 <(files_under "$want") <(files_under "$got"))
  while IFS= read -r path; do
    echo "golden $name: extra $path (produced, not expected)"
    failed=1
  done < <(LC_ALL=C comm -13 <(files_under "$want") <(files_under "$got"))
  while IFS= read -r path; do
    cmp -s -- "$want/$path" "$got/$path" && continue
    failed=1
    echo "golden $name: $path differs"
    if is_text "$want/$path" && is_text "$got/$path"; then
      diff -u --label "expected/$name/$path" --label "actual/$name/$path" \
        -- "$want/$path" "$got/$path" | head -n 40 || true
    else
      cmp -- "$want/$path" "$got/$path" 2>&1 | sed 's/^.* differ: /  first difference: /' || true
    fi
  done < <(LC_ALL=C comm -12 <(files_under "$want") <(files_under "$got"))
  return "$failed"
}

if [ "$1" = "--update" ]; then
  shift
  selected=("$@")
  [ ${#selected[@]} -gt 0 ] || selected=("${case_names[@]}")
  for name in "${selected[@]}"; do
    [ -n "${case_line[$name]+set}" ] || { echo "replay: no case '$name' in cases.txt" >&2; exit 2; }
  done
  mkdir -p "$expected"
  for name in "${selected[@]}"; do
    run_case "$name"
    rm -rf -- "${expected:?}/$name"
    cp -R -- "$work/$name/actual" "$expected/$name"
    echo "updated $name (exit status $(cat "$expected/$name/status"))"
  done
  if [ $# -eq 0 ]; then
    shopt -s nullglob
    for stale in "$expected"/*/; do
      stale=$(basename "$stale")
      [ -n "${case_line[$stale]+set}" ] && continue
      rm -rf -- "${expected:?}/$stale"
      echo "removed $stale (no longer in cases.txt)"
    done
  fi
  exit 0
fi

[ $# -eq 1 ] || usage
name=$1
[ -n "${case_line[$name]+set}" ] || { echo "replay: no case '$name' in cases.txt" >&2; exit 2; }
run_case "$name"
compare_case "$name"
