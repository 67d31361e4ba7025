#!/usr/bin/env bash
# Checks morvik-batch's live link against a real software TNC. The satellite's frames of the
# sample pass become 1200 baud audio (gen_packets), Dire Wolf demodulates it and serves the frames
# on its KISS TCP and AGWPE ports, and `morvik-batch connect` must end with the same window state
# as opening the same frames from a file, and write a capture that loads back to that state.
#
# usage: tests/live/direwolf-link.sh MORVIK-BATCH MORVIK-TNC-LINES
set -euo pipefail
# The gen_packets lines hold raw bytes: read them as bytes, not characters.
export LC_ALL=C

if [ $# -ne 2 ]; then
  echo "usage: $0 MORVIK-BATCH MORVIK-TNC-LINES" >&2
  exit 2
fi
batch=$(realpath "$1")
tnc_lines=$(realpath "$2")
sample=$(realpath "$(dirname "$0")/../../examples/pass.kss")

for command in direwolf gen_packets jq timeout; do
  if ! command -v "$command" >/dev/null; then
    echo "direwolf-link: $command is missing: install the Debian packages direwolf and jq" \
      "(scripts/install-deps.sh)" >&2
    exit 1
  fi
done

# The session must give frames UTC times: a local time east of UTC by an odd amount shows any
# slip. A POSIX zone string, so no time zone data is needed.
export TZ=MVK-05:45

work=$(mktemp -d)
log=$work/direwolf.log
pids=()
cleanup() {
  local status=$?
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  # A few seconds to stop, then no more asking.
  for _ in $(seq 50); do
    local alive=false
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=true; done
    $alive || break
    sleep 0.1
  done
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ "$status" -eq 0 ]; then
    rm -rf "$work"
  else
    echo "direwolf-link: files kept in $work" >&2
  fi
}
trap cleanup EXIT

fail() {
  echo "direwolf-link: FAILED: $*" >&2
  if [ -f "$log" ]; then
    # Without the lines of every frame heard and their hex dumps (the full log is kept).
    echo "---- Dire Wolf's log, $(log_count '^\[0[].]') frames heard ----" >&2
    grep -av -e '^  [0-9a-f][0-9a-f][0-9a-f]:  ' -e '^\[0[].]' -e ' audio level = ' -e '^$' "$log" >&2 || true
    echo "---- end of Dire Wolf's log ----" >&2
  fi
  exit 1
}

# How many lines of Dire Wolf's log hold TEXT.
log_count() { grep -ac -- "$1" "$log" || true; }

# Waits, at most SECONDS, until Dire Wolf's log holds TEXT at least COUNT times. WATCH is a
# process that must stay alive meanwhile (or empty).
wait_for_log() {
  local text=$1 count=$2 seconds=$3 what=$4 watch=${5:-}
  local tries=$((seconds * 10))
  while [ "$(log_count "$text")" -lt "$count" ]; do
    if [ -n "$watch" ] && ! kill -0 "$watch" 2>/dev/null; then return 1; fi
    tries=$((tries - 1))
    if [ "$tries" -le 0 ]; then
      fail "waited ${seconds}s for $what (\"$text\" in Dire Wolf's output)"
    fi
    sleep 0.1
  done
}

# ---- The frames: gen_packets lines and the KISS stream Dire Wolf will send for them.
"$tnc_lines" "$sample" "$work/lines.txt" "$work/reference.kss"
frames=$(wc -l <"$work/lines.txt")

# ---- The audio: one gen_packets run per frame, since gen_packets keeps a line's line feed in
# the information field and only a last line without one comes out clean. Raw 16-bit mono
# samples for Dire Wolf's stdin, with some silence around the frames.
audio=$work/audio.raw
silence() { head -c "$1" /dev/zero; }
{
  silence 44100 # half a second
  while IFS= read -r line; do
    printf '%s' "$line" | gen_packets -r 44100 -B 1200 -o "$work/frame.wav" - >"$work/gen_packets.log" 2>&1 ||
      fail "gen_packets failed on: $line ($(cat "$work/gen_packets.log"))"
    if ! [ "$(head -c 4 "$work/frame.wav")" = RIFF ] ||
      ! [ "$(tail -c +37 "$work/frame.wav" | head -c 4)" = data ]; then
      fail "gen_packets wrote no 44-byte WAV header"
    fi
    tail -c +45 "$work/frame.wav"
  done <"$work/lines.txt"
  silence 88200
} >"$audio"

# ---- Dire Wolf on free ports, reading the audio from a FIFO this script keeps open (it stops
# at the end of its input). -d a prints the AGWPE requests, which shows when a client has asked
# for the frames.
mkfifo "$work/audio.fifo"
exec {feed}<>"$work/audio.fifo"
port_is_free() { ! (exec 9<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
# Starts Dire Wolf on $kiss_port and $agw_port, its output in $log; false when it did not open
# both ports.
direwolf_pid=
start_direwolf() {
  cat >"$work/direwolf.conf" <<EOF
ADEVICE stdin null
ARATE 44100
ACHANNELS 1
MODEM 1200
KISSPORT $kiss_port
AGWPORT $agw_port
EOF
  direwolf -t 0 -q d -d a -c "$work/direwolf.conf" <"$work/audio.fifo" >"$log" 2>&1 &
  direwolf_pid=$!
  pids+=("$direwolf_pid")
  for _ in $(seq 100); do
    if grep -aq 'Bind failed' "$log" || ! kill -0 "$direwolf_pid" 2>/dev/null; then break; fi
    if [ "$(log_count "Ready to accept KISS TCP client application 0 on port $kiss_port ")" -ge 1 ] &&
      [ "$(log_count "Ready to accept AGW client application 0 on port $agw_port ")" -ge 1 ]; then
      return 0
    fi
    sleep 0.1
  done
  kill "$direwolf_pid" 2>/dev/null || true
  wait "$direwolf_pid" 2>/dev/null || true
  direwolf_pid=
  return 1
}
for attempt in 1 2 3 4 5 6 7 8; do
  # Dire Wolf takes ports up to 49151 (and uses its default for a higher one).
  kiss_port=$((20000 + RANDOM % 29000))
  agw_port=$((kiss_port + 1))
  if ! port_is_free "$kiss_port" || ! port_is_free "$agw_port"; then continue; fi
  start_direwolf && break
  [ "$attempt" -lt 8 ] || fail "Dire Wolf did not open its KISS and AGWPE ports"
done
[ -n "$direwolf_pid" ] || fail "found no free pair of ports"

# The states compared. Always apart: the link, the messages, the input file's name and size
# (the live session reads its capture), the StatusLine (what the last command did: the connect's
# read of the capture as it was, or the load of the whole file), the archive (the live session
# archives its frames, a load of the file does not) and the program folder. $times
# "drop" also takes out the times of reception, which the file without timestamps does not have,
# and so the time span (that file's is "no times"); the chart then labels its bars with record
# numbers instead of times, so only their count is kept.
normalize() {
  jq -S --arg home "$2" --arg times "$3" '
    def timeless: gsub("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}(\\.[0-9]+)?"; "");
    del(.Link, .Messages, .InputFileList, .CurrentInputFile, .StatusLine, .LoadProgress.Maximum,
        .LoadProgress.Value, .Archive)
    | (.SnapshotFolder | select(. == $home + "/")) |= "<home>/"
    | if $times == "drop" then
        (.Records[]?.Timestamp, .CurrentTimestamp, .RecordTimeLabel, .BeaconLog,
         .TelemetryDump | strings) |= timeless
        | del(.TimeSpanLabel)
        | (.ChannelChart.Labels | arrays) |= length
      else . end' "$1"
}

# Prints the leaves that differ between two states; fails when any does.
compare_states() {
  local expected=$1 actual=$2 what=$3
  if ! cmp -s <(jq -c --stream . "$expected") <(jq -c --stream . "$actual"); then
    echo "---- $what: differences (< expected, > actual; long values cut) ----" >&2
    diff <(jq -c --stream . "$expected") <(jq -c --stream . "$actual") | cut -c 1-240 | head -n 60 >&2 || true
    fail "$what"
  fi
}

# ---- One live session: Dire Wolf hears the whole pass once while morvik-batch is connected.
# NAME URL
live_session() {
  local name=$1 url=$2
  local home=$work/$name-home raw=$work/$name-raw.kss batch_log=$work/$name-batch.log

  # A plain KISS reader beside the program: what Dire Wolf sent, byte for byte.
  local kiss_clients
  kiss_clients=$(log_count "Attached to KISS TCP client application")
  cat <"/dev/tcp/127.0.0.1/$kiss_port" >"$raw" &
  local raw_pid=$!
  pids+=("$raw_pid")
  wait_for_log "Attached to KISS TCP client application" $((kiss_clients + 1)) 10 "the plain KISS reader"

  local agw_clients agw_raw_requests
  agw_clients=$(log_count "Attached to AGW client application")
  agw_raw_requests=$(log_count "Activate reception of Frames in raw format")
  local from
  from=$(date -u '+%Y-%m-%d %H:%M:%S')
  timeout -k 5 150 "$batch" --home "$home" connect "$url" \; wait-frames "$frames" 60 \
    \; state "$work/$name-live.json" \; write-csv >"$batch_log" 2>&1 &
  local batch_pid=$!
  pids+=("$batch_pid")
  local attached=true
  case $url in
    kiss-tcp:*)
      wait_for_log "Attached to KISS TCP client application" $((kiss_clients + 2)) 20 \
        "morvik-batch to attach" "$batch_pid" || attached=false
      ;;
    agw:*)
      # Dire Wolf reads an AGWPE client's requests only after a pause of up to a second; frames
      # heard before the client's 'k' request would not reach it.
      wait_for_log "Attached to AGW client application" $((agw_clients + 1)) 20 \
        "morvik-batch to attach" "$batch_pid" &&
        wait_for_log "Activate reception of Frames in raw format" $((agw_raw_requests + 1)) 20 \
          "morvik-batch to ask for raw frames ('k')" "$batch_pid" || attached=false
      ;;
  esac
  if ! $attached; then
    cat "$batch_log" >&2
    fail "$name: morvik-batch ended before Dire Wolf saw it attach"
  fi

  timeout 120 cat "$audio" >&"$feed" || fail "$name: Dire Wolf did not take the audio"
  local status=0
  wait "$batch_pid" || status=$?
  local to
  to=$(date -u '+%Y-%m-%d %H:%M:%S')

  local reference_size tries=300
  reference_size=$(stat -c %s "$work/reference.kss")
  while [ "$(stat -c %s "$raw")" -lt "$reference_size" ] && [ $((tries -= 1)) -gt 0 ]; do sleep 0.1; done
  kill "$raw_pid" 2>/dev/null || true
  cmp "$work/reference.kss" "$raw" >&2 ||
    fail "$name: Dire Wolf did not deliver exactly the $frames frames of $work/reference.kss" \
      "(the audio or Dire Wolf, not the link)"

  cat "$batch_log"
  [ "$status" -eq 0 ] || fail "$name: morvik-batch ended with status $status"

  # The live state against the same frames opened from a file, times of reception apart. A live
  # window follows the newest record while a file opens at its first, so the file's window is
  # moved to the record the live one shows.
  local shown
  shown=$(jq '.RecordSlider.Position' "$work/$name-live.json")
  "$batch" --home "$work/$name-reference-home" open-kiss "$work/reference.kss" \; slider "$shown" \
    \; state "$work/$name-reference.json" || fail "morvik-batch could not open $work/reference.kss"
  normalize "$work/$name-live.json" "$home" drop >"$work/$name-live.timeless.json"
  normalize "$work/$name-reference.json" "$work/$name-reference-home" drop \
    >"$work/$name-reference.timeless.json"
  compare_states "$work/$name-reference.timeless.json" "$work/$name-live.timeless.json" \
    "$name: the live state differs from the state of the same frames opened from a file"

  # Every record has the UTC time of its arrival.
  local outside
  outside=$(jq -r --arg from "$from" --arg to "$to" \
    '[.Records[].Timestamp | select(. < $from or . > $to)] | .[0:5] | map("\"" + . + "\"") | join(" ")' \
    "$work/$name-live.json")
  [ -z "$outside" ] ||
    fail "$name: record times outside the UTC time of the session ($from to $to): $outside"

  # The capture: the session's input file, in the program folder's captures/, and it loads back
  # to the live state with its times.
  local captures=("$home"/captures/*.kss)
  [ -f "${captures[0]}" ] || fail "$name: no capture in $home/captures/"
  local input
  input=$(jq -r .CurrentInputFile "$work/$name-live.json")
  [ "$(realpath -m "$input")" = "$(realpath "${captures[-1]}")" ] ||
    fail "$name: the live session's input file is \"$input\", not its capture ${captures[-1]}"
  "$batch" --home "$work/$name-capture-home" open-kiss "${captures[@]}" \; slider "$shown" \
    \; state "$work/$name-capture.json" ||
    fail "$name: morvik-batch could not open the capture ${captures[*]}"
  normalize "$work/$name-live.json" "$home" keep >"$work/$name-live.kept.json"
  normalize "$work/$name-capture.json" "$work/$name-capture-home" keep >"$work/$name-capture.kept.json"
  compare_states "$work/$name-live.kept.json" "$work/$name-capture.kept.json" \
    "$name: the capture does not load back to the live state"

  # The CSV export is named after the capture, beside it, with a line for every record.
  local csv=${captures[-1]%.kss}.csv records
  records=$(jq '.Records | length' "$work/$name-live.json")
  [ -f "$csv" ] && [ "$(wc -l <"$csv")" -ge "$records" ] ||
    fail "$name: write-csv wrote no $csv with the $records records"

  echo "direwolf-link: $name: $frames frames through Dire Wolf, states match"
}

# ---- Dire Wolf restarted while morvik-batch is connected. A TNC gives its frames only to the
# clients connected at the time, so every second the link stays away after Dire Wolf is back
# loses what Dire Wolf decodes meanwhile: for a TNC on this machine the link tries again at least
# every 2 s, so it is back within moments, not after a wait that has grown to 8 or 16 s.
restart_session() {
  local home=$work/restart-home batch_log=$work/restart-batch.log
  local kiss_clients
  kiss_clients=$(log_count "Attached to KISS TCP client application")
  timeout -k 5 150 "$batch" --home "$home" connect "kiss-tcp://127.0.0.1:$kiss_port" \; \
    wait-frames "$frames" 90 \; state "$work/restart-live.json" >"$batch_log" 2>&1 &
  local batch_pid=$!
  pids+=("$batch_pid")
  if ! wait_for_log "Attached to KISS TCP client application" $((kiss_clients + 1)) 20 \
    "morvik-batch to attach" "$batch_pid"; then
    cat "$batch_log" >&2
    fail "restart: morvik-batch ended before Dire Wolf saw it attach"
  fi

  kill "$direwolf_pid"
  wait "$direwolf_pid" 2>/dev/null || true
  # Away for 8 s: waits doubling from 1 s without a bound would have grown to 8 s by now.
  sleep 8
  log=$work/direwolf-restarted.log
  start_direwolf || fail "restart: Dire Wolf did not open its ports again"
  # The link's next attempt comes within 2 s; a second more for a busy machine.
  wait_for_log "Attached to KISS TCP client application" 1 3 \
    "morvik-batch to attach within 2 s of Dire Wolf's restart" "$batch_pid" ||
    fail "restart: morvik-batch ended before it attached again"

  timeout 120 cat "$audio" >&"$feed" || fail "restart: Dire Wolf did not take the audio"
  local status=0
  wait "$batch_pid" || status=$?
  cat "$batch_log"
  [ "$status" -eq 0 ] || fail "restart: morvik-batch ended with status $status"
  local link
  link=$(jq -c '.Link | {FramesTaken, Reconnects, Status, Down}' "$work/restart-live.json")
  [ "$link" = "{\"FramesTaken\":$frames,\"Reconnects\":1,\"Status\":\"connected\",\"Down\":false}" ] ||
    fail "restart: the link took $link, not the $frames frames Dire Wolf heard after its restart"
  [ "$(jq .RecordCount "$work/restart-live.json")" = "$(jq .RecordCount "$work/kiss-reference.json")" ] ||
    fail "restart: the records differ from those of $work/reference.kss opened from a file"
  echo "direwolf-link: restart: back within 2 s of Dire Wolf, $frames frames after it"
}

live_session kiss "kiss-tcp://127.0.0.1:$kiss_port"
live_session agw "agw://127.0.0.1:$agw_port"
restart_session
echo "direwolf-link: passed"
