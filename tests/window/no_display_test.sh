#!/usr/bin/env bash
# The built program where Qt can open no display: none set, none there, one that refuses it, a
# platform plugin that is not installed. One line on stderr that says why and where Qt looked,
# whatever the variables hold, and status 1. Where Qt can start, the program runs until it is
# ended: on an X server with its cookie, offscreen, on a Wayland compositor however Qt finds
# it, and as the only client of an X server that resets when its last client leaves, started
# again and again while that server answers late.
# Usage: no_display_test.sh PATH-TO-BLANKWHISPER
set -euo pipefail

program=$1
folder=$(mktemp -d)
servers=()
busy=()
reserved=
cleanup() {
  local pid
  for pid in "${busy[@]}" "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy[@]}" "${servers[@]}"; do wait "$pid" 2>/dev/null || true; done
  [[ -z $reserved ]] || rm -f "/tmp/.X$reserved-lock"
  rm -rf "$folder"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

command -v weston >/dev/null || fail "weston is missing: scripts/install-dependencies test installs it"

# A display number that no X server can take while the test runs: its lock file holds this
# shell's process id, as a running server's would, so a server (Xvfb -displayfd too) passes
# over it.
reserve_display() {
  local number
  for number in $(seq 900 999); do
    if (set -C && printf '%10d\n' $$ >"/tmp/.X$number-lock") 2>/dev/null; then
      if [[ ! -e /tmp/.X11-unix/X$number ]] && ! grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix; then
        reserved=$number
        return
      fi
      rm -f "/tmp/.X$number-lock"
    fi
  done
  fail "no display number from 900 to 999 is free"
}
reserve_display
x=$reserved

# Starts Xvfb with the arguments given, the command words before "--" in front of it; it takes
# the first free display itself and says which. Sets server and display.
server=
display=
start_xvfb() {
  local prefix=()
  while [[ $1 != -- ]]; do
    prefix+=("$1")
    shift
  done
  shift
  : >"$folder/displayfd"
  exec 3>"$folder/displayfd"
  "${prefix[@]}" Xvfb -displayfd 3 -nolisten tcp "$@" >>"$folder/xvfb.log" 2>&1 &
  server=$!
  exec 3>&-
  servers+=("$server")
  for _ in $(seq 100); do
    [[ -s $folder/displayfd ]] && break
    sleep 0.1
  done
  [[ -s $folder/displayfd ]] || fail "Xvfb did not start: $(cat "$folder/xvfb.log")"
  display=:$(head -1 "$folder/displayfd")
}

# An X server that lets in only those who know its cookie, which the program is not given. A
# server takes every cookie in its -auth file, whatever display it is written for.
cookie=$(mcookie)
: >"$folder/server-cookie"
xauth -q -f "$folder/server-cookie" add :0 . "$cookie"
start_xvfb -- -auth "$folder/server-cookie"
locked=$display
: >"$folder/cookie"
xauth -q -f "$folder/cookie" add "$locked" . "$cookie"

# A Wayland compositor without a screen, in a runtime folder of its own at the default name
# wayland-0; the program's runtime folder is another, with no compositor.
compositor=$folder/compositor
mkdir -m 0700 "$compositor"
XDG_RUNTIME_DIR=$compositor weston --backend=headless-backend.so --shell=kiosk-shell.so --no-config \
  --socket=wayland-0 --log="$folder/weston.log" &
servers+=($!)
for _ in $(seq 100); do
  [[ -S $compositor/wayland-0 ]] && break
  sleep 0.1
done
[[ -S $compositor/wayland-0 ]] || fail "weston did not start: $(cat "$folder/weston.log")"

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
  errors=$(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_SESSION_TYPE -u QT_QPA_PLATFORM -u XAUTHORITY \
    HOME="$folder" XDG_RUNTIME_DIR="$folder" "${assignments[@]}" \
    timeout --preserve-status 2 "$program" "$@" 2>&1 >/dev/null) || status=$?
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

wayland=wayland-none
wayland_path=$folder/wayland-none
refuses "nothing set" "neither DISPLAY nor WAYLAND_DISPLAY is set." --
refuses "no X server" "the X display :$x accepts no connection." DISPLAY=:$x --
refuses "no X server at -display" "the X display :$x accepts no connection." -- -display :$x
refuses "X server without its cookie" "the X display $locked accepts no connection." DISPLAY=$locked --
refuses "no compositor by name" "the Wayland display $wayland accepts no connection; DISPLAY is not set." \
  WAYLAND_DISPLAY=$wayland --
refuses "no compositor by path" "the Wayland display $wayland_path accepts no connection; DISPLAY is not set." \
  WAYLAND_DISPLAY="$wayland_path" --
refuses "neither answers" \
  "the Wayland display $wayland accepts no connection; the X display :$x accepts no connection." \
  DISPLAY=:$x WAYLAND_DISPLAY=$wayland --
refuses "Wayland session, no compositor" "neither DISPLAY nor WAYLAND_DISPLAY is set." XDG_SESSION_TYPE=wayland --
refuses "xcb chosen, only Wayland set" "DISPLAY is not set." QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY=$wayland --
refuses "Wayland chosen, only X set" "WAYLAND_DISPLAY is not set." DISPLAY=:$x -- -platform wayland
refuses "Wayland chosen, WAYLAND_SOCKET no descriptor" "WAYLAND_SOCKET=99 is no working Wayland connection." \
  WAYLAND_SOCKET=99 QT_QPA_PLATFORM=wayland --
refuses "platform not installed" "Qt's platform plugin \"none\" is not installed." DISPLAY=:$x -- -platform none
# Each character that would end the line or steer a terminal comes out as an escape.
refuses "DISPLAY with a line break and ESC" "the X display :$x\\n\\x1b[2J\\\\ accepts no connection." \
  DISPLAY=":$x"$'\n\e[2J\\' --
refuses "WAYLAND_DISPLAY with a line break" "the Wayland display wayland\\r\\n1 accepts no connection; DISPLAY is not set." \
  WAYLAND_DISPLAY=$'wayland\r\n1' --
refuses "platform name with a line break" "Qt's platform plugin \"a\\nb\" is not installed." QT_QPA_PLATFORM=$'a\nb' --
refuses "Qt's platform messages turned off" "no Qt platform plugin started." QT_LOGGING_RULES='*=false' DISPLAY=:$x --

# The case's name, then as for run: the program must still be running when ended (SIGTERM, 143).
runs() {
  local name=$1
  shift
  run "$@"
  [[ $status == 143 ]] || fail "$name: status $status, expected 143 from running until ended; stderr: $errors"
  [[ $errors != *"cannot open a display"* ]] || fail "$name: refused: $errors"
  echo "$name: ran until ended"
}

runs "X server with its cookie" DISPLAY=$locked XAUTHORITY="$folder/cookie" --
runs "offscreen chosen" QT_QPA_PLATFORM=offscreen --
runs "offscreen chosen on the command line" DISPLAY=:$x -- -platform offscreen
runs "Wayland at the default name, chosen" XDG_RUNTIME_DIR="$compositor" QT_QPA_PLATFORM=wayland --
runs "Wayland at the default name, chosen on the command line" XDG_RUNTIME_DIR="$compositor" -- -platform wayland
runs "Wayland session at the default name" XDG_RUNTIME_DIR="$compositor" XDG_SESSION_TYPE=wayland --
runs "Wayland by path, Wayland then X chosen" WAYLAND_DISPLAY="$compositor/wayland-0" "QT_QPA_PLATFORM=wayland;xcb" --

# Qt's messages about a platform that failed before another started still reach stderr, and so
# does what libxcb wrote there, the server's refusal.
runs "X refuses, then Wayland" XDG_RUNTIME_DIR="$compositor" DISPLAY=$locked "QT_QPA_PLATFORM=xcb;wayland" --
[[ $errors == *"could not connect to display $locked"* && $errors == *"Authorization required"* ]] ||
  fail "X refuses, then Wayland: Qt's and libxcb's words are missing from stderr: $errors"

# The program as the only client of a fresh X server, which resets each time its last client
# leaves. A program that connected and hung up before Qt's own connection lost that connection
# to the reset whenever the server was slow to see the hang-up: here it runs at a low priority
# beside a busy loop on its processor. Each start must show the window (the screen, read from
# the server's framebuffer file, differs from the blank one) while the program still runs; the
# next starts once the server has no client and a blank screen again.
cpu=$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')
mkdir "$folder/framebuffer"
start_xvfb taskset -c "$cpu" nice -n 10 -- -screen 0 640x480x24 -fbdir "$folder/framebuffer"
screen=$folder/framebuffer/Xvfb_screen0
cp "$screen" "$folder/blank"
clientless=$(find "/proc/$server/fd" -mindepth 1 | wc -l)
taskset -c "$cpu" bash -c 'while :; do :; done' &
busy+=($!)
starts=15
for start in $(seq "$starts"); do
  for _ in $(seq 500); do
    [[ $(find "/proc/$server/fd" -mindepth 1 | wc -l) == "$clientless" ]] && cmp -s "$folder/blank" "$screen" && break
    sleep 0.02
  done
  env -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_SESSION_TYPE -u QT_QPA_PLATFORM -u XAUTHORITY \
    HOME="$folder" XDG_RUNTIME_DIR="$folder" DISPLAY="$display" "$program" 2>"$folder/lone.log" &
  pid=$!
  shown=
  for _ in $(seq 1000); do
    kill -0 "$pid" 2>/dev/null || break
    if ! cmp -s "$folder/blank" "$screen"; then
      shown=1
      break
    fi
    sleep 0.02
  done
  kill "$pid" 2>/dev/null || true
  status=0
  wait "$pid" || status=$?
  [[ -n $shown && $status == 143 ]] ||
    fail "only client, start $start of $starts: no window, status $status; stderr: $(cat "$folder/lone.log")"
done
echo "only client of a resetting X server: $starts starts, each showed the window"
