#!/usr/bin/env bash
# Checks that the layers of the core run one way (docs/architecture.md): every folder of src/core
# includes only the folders listed for it below, and the front ends (the window, morvik-batch)
# include nothing of the core but the session's facade, the window model's views, the text formats
# and the seams. Prints every include that breaks the rule and fails then.
#
# usage: scripts/check-layers.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# What each folder of src/core may include besides itself, lowest layer first.
declare -A allowed=(
  [memory]=""
  [seams]=""
  [text]="memory"
  [io]="text memory"
  [decoding]="text io memory seams"
  [downloads]="decoding text io memory seams"
  [signal]="text io memory seams"
  [settings]="text io memory seams"
  [orbit]="text"
  [limits]="decoding text io memory seams"
  [view]="decoding downloads signal settings orbit limits text io memory seams"
  [input]="decoding signal text io memory seams"
  [link]="input decoding signal text io memory seams"
  [archive]="input decoding text io memory seams"
  [export]="view decoding downloads signal settings orbit limits text io memory seams"
  [net]="text io memory seams"
  [forward]="net text io memory seams"
  [influx]="net text io memory seams"
  [app]="archive forward influx net link input export view decoding downloads signal settings orbit limits text io memory seams"
)
# What the front ends may include of the core: the session, the views, texts and seams.
front_end_allowed='^(app/session\.h|view/[^/]+\.h|text/[^/]+\.h|seams/[^/]+\.h)$'
core_folders=$(cd src/core && ls -d */ | tr -d / | tr '\n' ' ')

failures=0
for folder in src/core/*/; do
  folder=${folder%/}
  name=${folder##*/}
  if [[ ! -v allowed[$name] ]]; then
    echo "src/core/$name: a folder without a place in the layers (add it to scripts/check-layers.sh)"
    failures=$((failures + 1))
    continue
  fi
  while IFS= read -r line; do
    file=${line%%:*}
    target=${line#*#include \"}
    target=${target%%\"*}
    [[ $target == */* ]] || continue
    dependency=${target%%/*}
    [[ $dependency == "$name" ]] && continue
    if [[ " ${allowed[$name]} " != *" $dependency "* ]]; then
      echo "$file: $name/ must not include $target"
      failures=$((failures + 1))
    fi
  done < <(grep -rn --include='*.h' --include='*.cpp' --include='*.in' '#include "' "$folder" || true)
done

while IFS= read -r line; do
  file=${line%%:*}
  target=${line#*#include \"}
  target=${target%%\"*}
  folder=${target%%/*}
  [[ $target == */* && " $core_folders " == *" $folder "* ]] || continue
  if [[ ! $target =~ $front_end_allowed ]]; then
    echo "$file: a front end must not include $target"
    failures=$((failures + 1))
  fi
done < <(grep -rn --include='*.h' --include='*.cpp' '#include "' src/gui src/batch || true)

if [ "$failures" -gt 0 ]; then
  echo "$failures include(s) against the layers" >&2
  exit 1
fi
echo "layers: every include runs one way"
