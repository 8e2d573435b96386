# Sourced by the screenshot scripts, which run from the top of the checkout. Sourcing makes the
# scratch folder $work and the pids array; everything in pids is stopped, newest first, and the
# folder removed when the script ends.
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
