#!/usr/bin/env bash
# The built program where no display can be opened, none set, none there or one that refuses
# it: one line on stderr that says why and where it looked, and status 1, before Qt starts. A
# platform that needs no display (offscreen) is left to Qt: the program then runs until it is
# ended.
# Usage: no_display_test.sh PATH-TO-BLANKWHISPER
set -euo pipefail

program=$1
folder=$(mktemp -d)
server=
cleanup() {
  if [[ -n $server ]]; then kill "$server" 2>/dev/null || true; fi
  rm -rf "$folder"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The first display number from $1 up with no X server; far above those that xvfb-run -a takes
# (99 and up).
free_display() {
  local number=$1
  while [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]] ||
    grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix; do
    number=$((number + 1))
  done
  echo "$number"
}
x=$(free_display 900)

# An X server that lets in only those who know its cookie, which the program is not given.
locked=$(free_display $((x + 1)))
: >"$folder/cookie"
xauth -q -f "$folder/cookie" add ":$locked" . "$(mcookie)"
Xvfb ":$locked" -auth "$folder/cookie" -nolisten tcp >"$folder/xvfb.log" 2>&1 &
server=$!
for _ in $(seq 100); do
  [[ -S /tmp/.X11-unix/X$locked ]] && break
  sleep 0.1
done
[[ -S /tmp/.X11-unix/X$locked ]] || fail "Xvfb did not start: $(cat "$folder/xvfb.log")"

# Wayland sockets that nothing listens on: a name in the runtime folder, and a path.
wayland=wayland-none
wayland_path=$folder/wayland-none

# Runs the program with no display variables but the VAR=value words before "--", and the
# arguments after it, in a home of its own with no X cookies; ends it after two seconds if it is
# still running. Sets status and errors.
status=
errors=
run() {
  local assignments=()
  while [[ $1 != -- ]]; do
    assignments+=("$1")
    shift
  done
  shift
  status=0
  errors=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XAUTHORITY HOME="$folder" XDG_RUNTIME_DIR="$folder" \
    "${assignments[@]}" timeout --preserve-status 2 "$program" "$@" 2>&1 >/dev/null) || status=$?
}

# The case's name, the line's end after "blankwhisper: cannot open a display: ", then as for run.
refuses() {
  local name=$1 expected="blankwhisper: cannot open a display: $2"
  shift 2
  run "$@"
  [[ $status == 1 ]] || fail "$name: status $status, expected 1; stderr: $errors"
  [[ $errors == "$expected" ]] || fail "$name: stderr '$errors', expected '$expected'"
  echo "$name: $errors"
}

refuses "nothing set" "neither DISPLAY nor WAYLAND_DISPLAY is set." --
refuses "no X server" "DISPLAY=:$x accepts no connection." DISPLAY=:$x --
refuses "no X server at -display" "-display :$x accepts no connection." -- -display :$x
refuses "X server without its cookie" "DISPLAY=:$locked accepts no connection." DISPLAY=:$locked --
refuses "no compositor by name" "WAYLAND_DISPLAY=$wayland accepts no connection." WAYLAND_DISPLAY=$wayland --
refuses "no compositor by path" "WAYLAND_DISPLAY=$wayland_path accepts no connection." WAYLAND_DISPLAY="$wayland_path" --
refuses "neither answers" "neither DISPLAY=:$x nor WAYLAND_DISPLAY=$wayland accepts a connection." \
  DISPLAY=:$x WAYLAND_DISPLAY=$wayland --
refuses "xcb chosen, only Wayland set" "DISPLAY is not set." QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY=$wayland --
refuses "Wayland chosen, only X set" "WAYLAND_DISPLAY is not set." DISPLAY=:$x -- -platform wayland

# The case's name, then as for run: the program must still be running when ended (SIGTERM, 143).
runs() {
  local name=$1
  shift
  run "$@"
  [[ $status == 143 ]] || fail "$name: status $status, expected 143 from running until ended; stderr: $errors"
  [[ $errors != *"cannot open a display"* ]] || fail "$name: refused: $errors"
  echo "$name: ran until ended"
}

runs "X server with its cookie" DISPLAY=:$locked XAUTHORITY="$folder/cookie" --
runs "offscreen chosen" QT_QPA_PLATFORM=offscreen --
runs "offscreen chosen on the command line" DISPLAY=:$x -- -platform offscreen
