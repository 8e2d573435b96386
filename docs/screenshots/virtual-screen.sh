# Sourced by the screenshot scripts, which run from the top of the checkout. Sourcing makes the
# scratch folder $work and the pids array; everything in pids is stopped, newest first, and the
# folder removed when the script ends. It also gives them their helpers: find, wait_for, drag.
work=$(mktemp -d /tmp/quay-shot.XXXXXX)
pids=()
stop_virtual_screen() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill -TERM "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap stop_virtual_screen EXIT

# start_virtual_screen WIDTHxHEIGHT starts Xvfb, openbox, a D-Bus session and the accessibility
# bus, adds their ids to pids and exports DISPLAY and DBUS_SESSION_BUS_ADDRESS.
start_virtual_screen() {
  local number
  mkfifo "$work/displayfd"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/displayfd" >/dev/null 2>&1 &
  pids+=($!)
  read -r -t 20 number <"$work/displayfd"
  export DISPLAY=:$number
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=($!)
  mkfifo "$work/busfd"
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/busfd" >/dev/null 2>&1 &
  pids+=($!)
  read -r -t 20 DBUS_SESSION_BUS_ADDRESS <"$work/busfd"
  export DBUS_SESSION_BUS_ADDRESS
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  pids+=($!)
}

# Finds a control by its accessible role and name. Debian's own python: the AT-SPI bindings are
# its package.
find=(/usr/bin/python3 tests/gui-e2e/atspi_find.py)

# wait_for SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds. After
# SECONDS it says what timed out, keeps the screen beside $out as -failed.png, and ends the script.
wait_for() {
  local n=$1; shift
  for ((t = 0; t < n * 10; t++)); do "$@" && return 0; sleep 0.1; done
  echo "timed out: $*" >&2
  [ -z "${DISPLAY:-}" ] || import -window root "${out%.png}-failed.png" || true
  exit 1
}

# drag FX FY TX TY: presses at FX,FY and moves to TX,TY in steps before letting go, as a hand
# does; Qt starts no drag for a pointer that jumps.
drag() {
  local p
  xdotool mousemove --sync "$1" "$2" mousedown 1
  for p in 1 3 8 20 40 60 80 100; do
    xdotool mousemove --sync $(($1 + ($3 - $1) * p / 100)) $(($2 + ($4 - $2) * p / 100)); sleep 0.05
  done
  xdotool mouseup 1
}
