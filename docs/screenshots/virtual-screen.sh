# Sourced by the screenshot scripts: start_virtual_screen WIDTHxHEIGHT starts Xvfb, openbox, a
# D-Bus session and the accessibility bus, adds their ids to the caller's pids array and exports
# DISPLAY and DBUS_SESSION_BUS_ADDRESS; $work is the caller's scratch folder.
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
