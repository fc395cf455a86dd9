#!/usr/bin/env bash
# The real program under signals, driven as a person would: text goes in through the clipboard
# (xclip) and the Paste button, buttons are clicked at their places in the window (xdotool).
# Each run uses a copy of the program in a fresh folder, where its scratch file temp.dat lands.
#   1. SIGTERM, SIGHUP or SIGINT during a long Encrypt: the program ends within a second with
#      128 + the signal's number. SIGKILL and SIGQUIT, which no program can clean up after, end it
#      as the system does. In every case the scratch file had no name during the run and no
#      temp.dat is left.
#   2. Under a file-size limit, Encrypt shows the "File too large" failure in Output and the
#      window stays open.
# Usage: termination_signals_test.sh PATH-TO-BLANKWHISPER (with DISPLAY set)
set -euo pipefail

program=$1
# Job control gives each background program its own process group, so that it does not inherit
# the SIGINT ignored that a script's background commands otherwise start with.
set -m
# SIGQUIT would otherwise leave a core file beside the program.
ulimit -c 0

folder=$(realpath "$(mktemp -d)")
pid=
clipboard_owner=
cleanup() {
  if [[ -n $pid ]]; then kill -KILL "$pid" 2>/dev/null || true; fi
  if [[ -n $clipboard_owner ]]; then kill "$clipboard_owner" 2>/dev/null || true; fi
  rm -rf "$folder"
}
trap cleanup EXIT
cp "$program" "$folder/blankwhisper"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Places of the controls inside the window.
paste_button=(524 20)
encrypt_button=(200 220)
copy_button=(340 420)

window=
# Starts the program copy, with any command put in front of it (prlimit), and finds its window.
start() {
  "$@" "$folder/blankwhisper" &
  pid=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pid" --name '^Blankwhisper$' | head -n 1)
  [[ -n $window ]] || fail "the window did not appear"
}

click() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
}

title() {
  xdotool getwindowname "$window"
}

# Clicks at a place until the title shows the expected text, for up to ten seconds.
click_until_title() {
  local x=$1 y=$2 expected=$3
  for _ in $(seq 20); do
    click "$x" "$y"
    for _ in $(seq 10); do
      [[ $(title) == *"$expected"* ]] && return 0
      sleep 0.05
    done
  done
  fail "the title did not show '$expected': $(title)"
}

# Offers the text of a file on the clipboard and pastes it into the Message box.
paste_message() {
  local file=$1 characters
  characters=$(stat -c %s "$file")
  if [[ -n $clipboard_owner ]]; then kill "$clipboard_owner" 2>/dev/null || true; fi
  # Serves the clipboard until killed; its output would hold the test's own output open.
  xclip -quiet -selection clipboard -i "$file" >/dev/null 2>&1 &
  clipboard_owner=$!
  click_until_title "${paste_button[@]}" "Length: $((2 * characters))"
}

# The shell collects an ended child at once and keeps its status for wait; until then it is a
# zombie.
ended() {
  [[ ! -e /proc/$pid ]] || [[ $(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null) == Z ]]
}

# Waits up to a second for the program to end and gives its exit status and the time it took.
status=
milliseconds=
await_end() {
  local start
  start=$(date +%s%N)
  for _ in $(seq 100); do
    ended && break
    sleep 0.01
  done
  milliseconds=$((($(date +%s%N) - start) / 1000000))
  ended || fail "the program did not end within a second"
  status=0
  wait "$pid" || status=$?
  pid=
}

head -c 200000 /dev/zero | tr '\0' o >"$folder/long.txt"
head -c 20000 /dev/zero | tr '\0' o >"$folder/short.txt"

# The program holds its scratch file open with no name: it shows in /proc as deleted.
holds_nameless_scratch_file() {
  local descriptor
  for descriptor in /proc/"$pid"/fd/*; do
    [[ $(readlink "$descriptor" 2>/dev/null) == "$folder/"*" (deleted)" ]] && return 0
  done
  return 1
}

for signal in TERM:143 HUP:129 INT:130 KILL:137 QUIT:131; do
  name=${signal%:*}
  expected=${signal#*:}
  start
  paste_message "$folder/long.txt"
  click_until_title "${encrypt_button[@]}" "Encrypting..."
  holds_nameless_scratch_file || fail "SIG$name: no nameless scratch file during the run"
  [[ ! -e $folder/temp.dat ]] || fail "SIG$name: temp.dat has a name during the run"
  kill "-$name" "$pid"
  await_end
  echo "SIG$name during Encrypt: status $status after $milliseconds ms"
  [[ $status == "$expected" ]] || fail "SIG$name: status $status, expected $expected"
  [[ ! -e $folder/temp.dat ]] || fail "SIG$name: temp.dat left behind"
done

start prlimit --fsize=100000 --
paste_message "$folder/short.txt"
click_until_title "${encrypt_button[@]}" "Finished..."
output=
for _ in $(seq 20); do
  click "${copy_button[@]}"
  output=$(xclip -o -selection clipboard 2>/dev/null || true)
  [[ $output == *"File too large"* ]] && break
  sleep 0.1
done
[[ $output == "Cannot encrypt: the scratch file "*"/temp.dat could not be written: File too large." ]] ||
  fail "under a file-size limit Output holds: ${output:0:200}"
[[ -n $(xdotool search --onlyvisible --pid "$pid" --name '^Blankwhisper') ]] ||
  fail "under a file-size limit the window did not stay open"
kill -TERM "$pid"
await_end
echo "SIGTERM at rest: status $status after $milliseconds ms"
[[ $status == 143 ]] || fail "SIGTERM at rest: status $status, expected 143"
