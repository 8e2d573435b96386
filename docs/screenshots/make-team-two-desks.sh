#!/usr/bin/env bash
# Takes the screenshot of two desks sharing an order: ./scripts/run --team on a virtual screen
# (its PostgreSQL server, quaysim, desks DEMO and BUYER2 and quayboard), both desks logged in and
# following clock 1, desk DEMO buying 3 boxes of the Pescada T2 lot with F3; then the whole screen,
# where both desks and quayboard show the firm's order "Pescada T2 para o Porto" at 3 of 6. With
# LOST.png, desk BUYER2 is then killed and the screen taken again once quayboard's next read
# (within its 30 s poll) shows that desk's line lost.
#   docs/screenshots/make-team-two-desks.sh OUT.png [LOST.png]
# Needs a build in build/ and the packages of scripts/install-deps (Xvfb, openbox, xdotool,
# ImageMagick, D-Bus and the AT-SPI bindings, PostgreSQL).
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/../.."
out=$(realpath -m "$1")
lost=${2:+$(realpath -m "$2")}
root=$PWD
build=${QUAY_BUILD_DIR:-build}
screen=1920x1080

source docs/screenshots/virtual-screen.sh

export XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
start_virtual_screen "$screen"

sim_log=$build/quaysim.log
rm -f "$sim_log"
QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  scripts/run --team >"$work/run.log" 2>&1 &
run=$!
pids+=("$run")
wait_for 300 grep -qs '^  login ' "$sim_log"

# The desks are scripts/run's children named quaydesk: BUYER2 is started first, DEMO last.
desks() { pgrep -P "$run" -x quaydesk | sort -n || true; }
wait_for 30 eval '[ "$(desks | wc -l)" -eq 2 ]'
buyer2=$(desks | head -n 1) demo=$(desks | tail -n 1)
board=$(pgrep -P "$run" -x quayboard || true)
windows() { xdotool search --onlyvisible --pid "$1" 2>/dev/null || true; }
centre() { "${find[@]}" centre "$1" "$2" "$3" --wait 15; }
click() { local x y; read -r x y < <(centre "$@"); xdotool mousemove --sync "$x" "$y" click 1; }

# log_in PID LOGIN PASSWORD X: closes the newsletter, logs in, places the main window at X (the
# left or right half of the screen, the upper two thirds) and follows clock 1 in frame 1.
log_in() {
  local pid=$1 login=$2 password=$3 left=$4 newsletter main dialog fx fy tx ty
  wait_for 60 eval '[ -n "$(windows "$pid")" ]'
  newsletter=$(windows "$pid" | head -n 1)
  xdotool windowfocus --sync "$newsletter" key --clearmodifiers alt+F4
  wait_for 30 eval '[ -n "$(windows "$pid" | grep -vx "$newsletter")" ]'
  main=$(windows "$pid" | grep -vx "$newsletter" | head -n 1)
  xdotool windowmove --sync "$main" "$left" 0 windowsize --sync "$main" 960 700
  sleep 1
  click "$pid" "push button" Ligar
  wait_for 20 eval '[ -n "$(windows "$pid" | grep -vx -e "$newsletter" -e "$main")" ]'
  dialog=$(windows "$pid" | grep -vx -e "$newsletter" -e "$main" | head -n 1)
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 30 "$login" && xdotool key Return && sleep 0.5
  xdotool type --delay 30 "$password" && xdotool key Return
  wait_for 30 grep -q "\[gateway\].*$login" "$sim_log"
  sleep 2
  read -r fx fy < <(centre "$pid" label "Relógio 1")
  read -r tx ty < <(centre "$pid" any "Quadro 1: sem relógio")
  drag "$fx" "$fy" "$tx" "$ty"
  sleep 0.5
  click "$pid" any "Número do relógio 1"
  wait_for 20 grep -q "$login follows clock 1" "$sim_log"
  [ "$login" != DEMO ] || click "$pid" "push button" "Comprador 4121"
  echo "$main"
}
buyer2_main=$(log_in "$buyer2" BUYER2 buyer2pass 960 | tail -n 1)
demo_main=$(log_in "$demo" DEMO demo1234 0 | tail -n 1)
if [ -n "$board" ]; then
  for w in $(windows "$board"); do xdotool windowmove --sync "$w" 0 724 windowsize --sync "$w" 1920 356 || true; done
fi

# F3 on DEMO a second after the Pescada T2 lot (102) starts on clock 1 (the demo's clock 1 runs
# its four lots once, the second about half a minute after the start).
lot_starts() { grep -c 'ClockStart KlokID=1 CheckID=K1-102-' "$sim_log" || true; }
wait_for 180 eval '[ "$(lot_starts)" -gt 0 ]'
sleep 1
! grep -q 'clock 1 sold .* of lot 102 ' "$sim_log" || { echo "lot 102 was sold before the desks were ready" >&2; exit 1; }
xdotool windowfocus --sync "$demo_main" key --clearmodifiers F3
wait_for 30 grep -q 'clock 1 sold 3 box(es) of lot 102 to DEMO' "$sim_log"
# The purchase reaches the server, the other desk and quayboard.
sleep 4
import -window root "$out"
echo "$out"

if [ -n "$lost" ]; then
  kill -KILL "$buyer2"
  sleep 35
  import -window root "$lost"
  echo "$lost"
fi
