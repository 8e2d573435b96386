#!/usr/bin/env bash
# Takes one screenshot of the clock wall on a virtual screen: quaysim's demo with its four clocks,
# Quaydesk logged in as DEMO, clocks 1..FRAMES dragged onto the frames, the first one current.
#   docs/screenshots/make-clock-wall.sh OUT.png WIDTHxHEIGHT FRAMES LANGUAGE [SCALE]
# LANGUAGE: 1 Nederlands, 2 English, 3 Portuguese. Needs a build in build/ and the packages of
# scripts/install-deps (Xvfb, openbox, xdotool, ImageMagick, D-Bus and the AT-SPI bindings).
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$(realpath -m "$1") screen=$2 frames=$3 language=$4 scale=${5:-1}
build=${QUAY_BUILD_DIR:-build}
server=127.0.85.1 gateway=127.0.85.2 http_port=8081

case $language in
  1) login=Inloggen tile=Klok empty="Vak %s: geen klok" circle=Kloknummer buyer=Koper ;;
  2) login=Login tile=Clock empty="Frame %s: no clock" circle="Clock number" buyer=Buyer ;;
  *) login=Ligar tile="Relógio" empty="Quadro %s: sem relógio" circle="Número do relógio" buyer=Comprador ;;
esac

source docs/screenshots/virtual-screen.sh

export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
export XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
mkdir -p -m 700 "$XDG_RUNTIME_DIR" && mkdir -p "$HOME"
start_virtual_screen "$screen"

"$build/bin/quaysim" --server-address "$server" --gateway-address "$gateway" --http-address "$server" \
  --http-port "$http_port" >"$work/sim.log" 2>&1 &
pids+=($!)
wait_for 20 grep -q '^  login DEMO' "$work/sim.log"

data=$XDG_DATA_HOME/OrvoFarbidBrel
mkdir -p "$data"
printf '1=MAT=Lota de Matosinhos\r\n2=PEN=Lota de Peniche\r\n3=MAT=Lota de Matosinhos\r\n4=PEN=Lota de Peniche\r\n' >"$data/auctions.dat"
printf '[LOGIN]\r\nMARRIP=%s\r\n[SETTINGS]\r\nLANGUAGE=%s\r\nNEWSLETTER=http://%s:%s/newsletter\r\n[DISPLAY]\r\nCLOCKFRAMES=%s\r\n' \
  "$server" "$language" "$server" "$http_port" "$frames" >"$data/farbid.ini"

QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_SCALE_FACTOR=$scale \
  "$build/bin/quaydesk" >"$work/desk.log" 2>&1 &
desk=$!
pids+=("$desk")
windows() { xdotool search --onlyvisible --pid "$desk" 2>/dev/null || true; }
wait_for 60 eval '[ -n "$(windows)" ]'
newsletter=$(windows | head -n 1)
xdotool windowfocus --sync "$newsletter" key --clearmodifiers alt+F4
wait_for 30 eval '[ -n "$(windows | grep -vx "$newsletter")" ]'
main=$(windows | grep -vx "$newsletter" | head -n 1)
# The whole screen under the window's title bar.
xdotool windowmove --sync "$main" 0 0 windowsize --sync "$main" 100% $(( ${screen#*x} - 24 ))
sleep 1
# Qt gives the accessibility bus its own (unscaled) pixels; the display counts scaled ones.
centre() { read -r x y < <("${find[@]}" centre "$desk" "$1" "$2" --wait 10); echo $((x * scale)) $((y * scale)); }
click() { read -r x y < <(centre "$1" "$2"); xdotool mousemove --sync "$x" "$y" click 1; }
click "push button" "$login"
wait_for 20 eval '[ -n "$(windows | grep -vx -e "$newsletter" -e "$main")" ]'
xdotool windowfocus --sync "$(windows | grep -vx -e "$newsletter" -e "$main" | head -n 1)"
xdotool type --delay 30 DEMO && xdotool key Return && sleep 0.5
xdotool type --delay 30 demo1234 && xdotool key Return
wait_for 30 grep -q '\[gateway\].*DEMO' "$work/sim.log"
sleep 2
for ((n = 1; n <= frames; n++)); do
  read -r fx fy < <(centre label "$tile $n")
  read -r tx ty < <(centre any "$(printf "$empty" "$n")")
  drag "$fx" "$fy" "$tx" "$ty"
  sleep 0.5
done
click any "$circle 1"
click "push button" "$buyer 4121" || true
# Let the prices run down a while.
sleep 6
import -window root "$out"
echo "$out"
