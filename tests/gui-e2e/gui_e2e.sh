#!/usr/bin/env bash
# The buyer's whole path through the real windows, on a virtual X display with a window manager:
# quaysim on a private loopback pair, Quaydesk on a fresh data folder; log in with key presses,
# drag a clock tile onto a clock frame, click its number and a sub-buyer, buy with F3 while the
# price runs, look at the history and the market; follow the second clock in the second frame,
# Tab to it and see F3 refused until a number of that clock's own is chosen, then buy there;
# follow the third of the scenario's four clocks in the third of four frames and buy there;
# pause quaysim (SIGSTOP) until the line shows bad and is lost, resume it and see a new login,
# and close the program, which logs out. Checks the simulator's log, the purchase file, both
# exports, the client's own log and its protocol log.
#
#   gui_e2e.sh QUAYDESK QUAYSIM SCENARIO
#
# Controls are found by their accessible names, as a screen reader finds them: Quaydesk speaks
# to the accessibility bus (AT-SPI) of a private D-Bus session, and atspi_find.py gives the screen
# place of a control with a role and a name; xdotool then clicks there and types the keys.
#
# Exit 77 (skipped) when the X or accessibility tools are missing: scripts/install-deps installs them.
# QUAY_GUI_E2E_KEEP=1 keeps the screenshots and logs of a passing run too.
set -euo pipefail

desk=$1 sim=$2 scenario=$3
server=127.0.84.1 gateway=127.0.84.2 http_port=8080

# Everything started here shares one process group, so that nothing outlives the test.
if [ "$(ps -o pgid= $$ | tr -d ' ')" != "$$" ]; then
  exec setsid --wait bash "$0" "$@"
fi

atspi_launcher=/usr/libexec/at-spi-bus-launcher
for tool in Xvfb openbox xdotool import dbus-daemon dbus-send $atspi_launcher; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (scripts/install-deps installs it)"
    exit 77
  fi
done
# Debian's own Python, which the AT-SPI bindings are installed for.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
if ! "$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
  echo "SKIP: the AT-SPI bindings for Python are missing (scripts/install-deps installs them)"
  exit 77
fi
atspi_find=("$python" "$(dirname "$0")/atspi_find.py")

work=$(mktemp -d "${TMPDIR:-/tmp}/quay-gui-e2e.XXXXXX")
sim_log=$work/quaysim.log
desk_log=$work/quaydesk.log
pids=()

cleanup() {
  local status=$?
  trap - EXIT INT TERM
  # Newest first: Quaydesk before the simulator, the window manager before the display.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill -TERM "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  # Helpers of the programs (the web engine's processes) that are still about.
  trap '' TERM
  kill -TERM -- -$$ 2>/dev/null || true
  if [ "$status" -ne 0 ]; then
    echo "---- quaysim log (last 60 lines)"; tail -n 60 "$sim_log" 2>/dev/null || true
    echo "---- quaydesk output (last 40 lines)"; tail -n 40 "$desk_log" 2>/dev/null || true
  fi
  if [ "$status" -ne 0 ] || [ -n "${QUAY_GUI_E2E_KEEP:-}" ]; then
    echo "Screenshots and logs kept in $work"
  else
    rm -rf "$work"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

step() { echo "== $*"; }
fail() {
  echo "FAIL: $*" >&2
  echo "---- visible windows" >&2
  for window in $(xdotool search --onlyvisible --name '' 2>/dev/null || true); do
    echo "$window pid $(xdotool getwindowpid "$window" 2>/dev/null || echo -)" \
      "\"$(xdotool getwindowname "$window" 2>/dev/null || true)\"" >&2
  done
  shot failure
  exit 1
}
shot() { import -window root "$work/$1.png" 2>/dev/null || true; }

# wait_for SECONDS WHAT COMMAND...: polls COMMAND until it succeeds; fails after SECONDS.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "no $what within ${seconds}s"
    sleep 0.1
  done
}
# A program that ended ends the test at once rather than at the end of a wait.
alive() { kill -0 "$1" 2>/dev/null || fail "$2 ended unexpectedly"; }
sim_says() { alive "$sim_pid" quaysim; grep -q -- "$1" "$sim_log"; }
gone() { ! kill -0 "$1" 2>/dev/null; }

# ---- display and window manager
step "virtual display"
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 20 number <"$work/displayfd" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$number
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
export XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for 20 "window manager" eval 'xdotool get_num_desktops >/dev/null 2>&1'

# ---- a private D-Bus session and its accessibility bus
step "accessibility bus"
mkfifo "$work/busfd"
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/busfd" >"$work/dbus.log" 2>&1 &
pids+=($!)
read -r -t 20 DBUS_SESSION_BUS_ADDRESS <"$work/busfd" || fail "the D-Bus session did not start: $(cat "$work/dbus.log")"
export DBUS_SESSION_BUS_ADDRESS
"$atspi_launcher" --launch-immediately >"$work/atspi.log" 2>&1 &
pids+=($!)
a11y_bus_up() {
  dbus-send --session --print-reply --reply-timeout=2000 --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1
}
wait_for 20 "accessibility bus (at-spi-bus-launcher: $(cat "$work/atspi.log" 2>/dev/null))" a11y_bus_up

# ---- simulator
step "quaysim on $server / $gateway"
# Over quaysim's own emulated line: 10 ms each way, give or take 2.
"$sim" --scenario "$scenario" --server-address "$server" --gateway-address "$gateway" \
  --http-address "$server" --http-port "$http_port" --line-delay 10 --line-jitter 2 >"$sim_log" 2>&1 &
sim_pid=$!
pids+=("$sim_pid")
wait_for 20 "simulator" sim_says '^  login DEMO'

# ---- a fresh installation: the hall list and the simulator's server and pages
data=$XDG_DATA_HOME/OrvoFarbidBrel
mkdir -p "$data"
printf '1=MAT=Lota de Matosinhos\r\n2=PEN=Lota de Peniche\r\n' >"$data/auctions.dat"
printf '[cameras]\r\nclock1=http://%s:%s/webcam/MAT\r\nclock2=http://%s:%s/webcam/PEN\r\n' \
  "$server" "$http_port" "$server" "$http_port" >"$data/cameras.ini"
# A line silent for 8 s counts as lost (20 s unless set), to keep the pause below short. Four
# clock frames, one for each of the scenario's clocks.
printf '[LOGIN]\r\nMARRIP=%s\r\n[SETTINGS]\r\nNEWSLETTER=http://%s:%s/newsletter\r\n[LINE]\r\nSILENCELIMIT=8000\r\n[DISPLAY]\r\nCLOCKFRAMES=4\r\n' \
  "$server" "$server" "$http_port" >"$data/farbid.ini"

# ---- Quaydesk
step "quaydesk"
QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$desk" ZENTARLOGGING >"$desk_log" 2>&1 &
desk_pid=$!
pids+=("$desk_pid")
# Finds a visible window of Quaydesk into $found: "new" is one that is not the main window.
find_window() {
  alive "$desk_pid" quaydesk
  local all
  all=$(xdotool search --onlyvisible --pid "$desk_pid" 2>/dev/null || true)
  case $1 in
    any) found=$(head -n 1 <<<"$all") ;;
    main) found=$(xdotool search --onlyvisible --pid "$desk_pid" --name '^Quaydesk$' 2>/dev/null |
      grep -vx "$newsletter" | head -n 1 || true) ;;
    new) found=$(grep -vx "$main" <<<"$all" | head -n 1 || true) ;;
  esac
  [ -n "$found" ]
}

# keep_trying SECONDS WHAT ACTION CHECK...: does ACTION, then polls CHECK for up to 5 s, again
# and again: a key or click that reaches a window before it takes input is tried once more.
keep_trying() {
  local seconds=$1 what=$2 action=$3
  shift 3
  local deadline=$((SECONDS + seconds)) retry
  while true; do
    eval "$action" || true
    retry=$((SECONDS + 5))
    while [ "$SECONDS" -lt "$retry" ]; do
      "$@" && return 0
      sleep 0.1
    done
    [ "$SECONDS" -lt "$deadline" ] || fail "no $what within ${seconds}s"
  done
}
visible() { xdotool search --onlyvisible --pid "$desk_pid" 2>/dev/null | grep -qx "$1"; }

# at_centre ROLE NAME: the screen centre of Quaydesk's showing control ROLE ("push button",
# "label", any) named NAME into $at_x $at_y; fails, listing the names there are, when there is none.
at_centre() {
  local place
  alive "$desk_pid" quaydesk
  place=$(timeout 30 "${atspi_find[@]}" centre "$desk_pid" "$1" "$2" --wait 10 2>"$work/atspi_find.err") || {
    echo "---- controls on the accessibility bus" >&2
    timeout 30 "${atspi_find[@]}" names "$desk_pid" --wait 1 >&2 2>/dev/null || true
    fail "$(cat "$work/atspi_find.err" 2>/dev/null || echo "atspi_find timed out") "
  }
  read -r at_x at_y <<<"$place"
}
# at_click ROLE NAME: clicks the control's centre, which must lie on the screen: a click there
# would land on whatever lies at the screen's edge.
at_click() {
  local width height
  at_centre "$1" "$2"
  read -r width height < <(xdotool getdisplaygeometry)
  [ "$at_x" -ge 0 ] && [ "$at_y" -ge 0 ] && [ "$at_x" -lt "$width" ] && [ "$at_y" -lt "$height" ] ||
    fail "$1 '$2' lies off the ${width}x${height} screen, at $at_x,$at_y"
  xdotool mousemove --sync "$at_x" "$at_y" click 1
}

# The newsletter comes first, maximised; the buyer closes it. Its title is empty, so the window
# system shows the program's name as the main window's: the main window is the other one.
wait_for 60 "newsletter window" find_window any
newsletter=$found
newsletter_closed() { alive "$desk_pid" quaydesk; ! visible "$newsletter"; }
keep_trying 30 "closed newsletter" 'xdotool windowfocus --sync "$newsletter" key --clearmodifiers alt+F4' \
  newsletter_closed
wait_for 30 "main window" find_window main
main=$found
# The buyer gives the wall of four clocks the whole screen.
xdotool windowmove --sync "$main" 0 0 windowsize --sync "$main" 100% 100%
xdotool windowfocus --sync "$main"
timeout 40 "${atspi_find[@]}" app "$desk_pid" --wait 30 ||
  fail "Quaydesk did not reach the accessibility bus (AT-SPI) within 30 s: is QT_LINUX_ACCESSIBILITY_ALWAYS_ON honoured and the bus launcher running? $(cat "$work/atspi.log" 2>/dev/null)"
shot 1-started

# ---- login with key presses: the login button, then identity, Enter, password, Enter
step "login"
# The login window is modal: a second click on the main window's button does nothing.
keep_trying 30 "login window" 'at_click "push button" Ligar' find_window new
login=$found
xdotool windowfocus --sync "$login"
xdotool type --delay 30 DEMO
xdotool key Return
xdotool type --delay 30 demo1234
shot 2-login
xdotool key Return
wait_for 30 "login at the server" sim_says 'DEMO login result 0'
wait_for 30 "gateway login" sim_says '\[gateway\].*DEMO'

# drag_tile CLOCK FRAME: presses on the selector's tile of CLOCK and lets it go over the empty
# clock frame number FRAME, in a few steps so that the drag starts and crosses into the frame;
# the frame then says that it shows the clock.
drag_tile() {
  local clock=$1 frame=$2 from_x from_y to_x to_y percent
  at_centre label "Relógio $clock"
  from_x=$at_x from_y=$at_y
  at_centre any "Quadro $frame: sem relógio"
  to_x=$at_x to_y=$at_y
  xdotool windowfocus --sync "$main"
  xdotool mousemove --sync "$from_x" "$from_y" mousedown 1
  for percent in 1 3 8 20 40 60 80 100; do
    xdotool mousemove --sync $((from_x + (to_x - from_x) * percent / 100)) $((from_y + (to_y - from_y) * percent / 100))
    sleep 0.05
  done
  xdotool mouseup 1
  at_centre any "Quadro $frame: relógio $clock"
}

# ---- follow clock 1: drag its tile from the selector onto the first clock frame
step "drag clock tile 1 onto the first clock frame"
drag_tile 1 1

# Its number makes it the buyer's current clock, the one the function keys buy on.
at_click any "Número do relógio 1"
wait_for 20 "clock 1 followed" sim_says 'DEMO follows clock 1'
# The sub-buyer 4121 beside the buyer's own number 412: the purchases on clock 1 go to it.
at_click "push button" "Comprador 4121"

# ---- buy 3 boxes with F3 while the price runs: right after the next start of clock 1
step "F3 while the price runs"
starts() { grep -c '\[gateway\] -> .* ClockStart KlokID=1 ' "$sim_log" || true; }
starts_before=$(starts)
next_start() { alive "$sim_pid" quaysim; [ "$(starts)" -gt "$starts_before" ]; }
wait_for 60 "start of a price run on clock 1" next_start
sleep 1 # a few steps down: the buy comes from a running price, not the start price
xdotool key F3
wait_for 20 "sale to DEMO" sim_says 'clock 1 sold 3 box(es) of lot [0-9]* to DEMO at '
sim_says 'DEMO buys 3 on clock 1 at [0-9]* as 4121: ' || fail "the buy on clock 1 was not made for 4121"
sale=$(grep -o 'clock 1 sold 3 box(es) of lot [0-9]* to DEMO at [0-9]*' "$sim_log" | head -n 1)
price=${sale##* }
# The price on screen was the gateway's when the buy arrived over the line, within a step of jitter.
sim_says "DEMO buys 3 on clock 1 at $price as 4121: accepted (clock at [0-9]* on arrival: \(at the clock's price\|1 step \(high\|low\)\))" ||
  fail "the buy did not land at the gateway's price: $(grep 'DEMO buys 3 on clock 1' "$sim_log")"
grep -o 'DEMO buys 3 on clock 1 .*' "$sim_log" | head -n 1 | sed 's/^/   /'
lot=$(sed 's/.* of lot \([0-9]*\) .*/\1/' <<<"$sale")
species=Sardinha
[ "$lot" = 101 ] || species=Pescada
echo "   $sale"

purchases=$data/TRANSACTIONS/DEMO/transactions.dat
wait_for 20 "purchase line" test -s "$purchases"
line=$(head -n 1 "$purchases" | tr -d '\r')
echo "   purchase line: $line"
IFS=';' read -r -a field <<<"$line"
[ "${field[0]}" = 1 ] || fail "purchase line clock ${field[0]}, expected 1"
[ "${field[2]}" = 4121 ] || fail "purchase line buyer ${field[2]}, expected 4121"
[ "${field[3]}" = "$price" ] || fail "purchase line price ${field[3]}, sold at $price"
[ "${field[5]}" = 3 ] || fail "purchase line boxes ${field[5]}, expected 3"
[ "${field[7]}" = "$species" ] || fail "purchase line species ${field[7]}, expected $species"
shot 4-bought

# ---- the history: open it from the purchases frame and export the purchase as CSV
step "history and export"
at_click "push button" "HISTÓRICO"
wait_for 20 "history window" find_window new
history=$found
xdotool windowfocus --sync "$history"
shot 5-history
# EXPORTAR opens the save dialog; its file name field has the focus.
at_click "push button" EXPORTAR
find_dialog() {
  find_window new || return 1
  found=$(xdotool search --onlyvisible --pid "$desk_pid" 2>/dev/null | grep -vx -e "$main" -e "$history" | head -n 1 || true)
  [ -n "$found" ]
}
wait_for 20 "save dialog" find_dialog
save_dialog=$found
xdotool windowfocus --sync "$found"
export_file=$work/export.csv
xdotool type --delay 10 "$export_file"
xdotool key Return
wait_for 20 "exported file" test -s "$export_file"
# close_word STAY1 STAY2 DIALOG: an export ends with a word to the buyer, a window of its own
# beside STAY1 and STAY2 once the save DIALOG has gone; Return is its OK.
close_word() {
  word_shown() {
    found=$(xdotool search --onlyvisible --pid "$desk_pid" 2>/dev/null | grep -vx -e "$1" -e "$2" -e "$3" | head -n 1 || true)
    [ -n "$found" ]
  }
  wait_for 20 "the export's closing word" word_shown "$1" "$2" "$3"
  xdotool windowfocus --sync "$found" key Return
  word_gone() { ! xdotool search --onlyvisible --pid "$desk_pid" 2>/dev/null | grep -qx "$1"; }
  wait_for 20 "the closing word to go" word_gone "$found"
}
close_word "$main" "$history" "$save_dialog"
exported=$(head -n 1 "$export_file")
# The row as the history shows it: reference, vessel, species, size, freshness, presentation,
# boxes, kilograms, price per kilogram and total price, each followed by ';', then CR LF.
expected=$(awk -v ref="${field[1]}" -v vessel="${field[6]}" -v species="${field[7]}" -v size="${field[8]}" \
  -v quality="${field[9]}" -v pres="${field[10]}" -v boxes="${field[5]}" -v weight="${field[11]}" -v price="$price" \
  'BEGIN { kg = weight / 10; printf "%s;%s;%s;%s;%s;%s;%s;%.2f;%.2f;%.2f;\r", ref, vessel, species, size, quality, pres, boxes, kg, price / 100, kg * price / 100 }')
echo "   exported: ${exported%$'\r'}"
[ "$exported" = "$expected" ] || fail "exported line '${exported%$'\r'}', expected '${expected%$'\r'}'"
[ "$(wc -l <"$export_file")" -eq 1 ] || fail "the export holds $(wc -l <"$export_file") lines, expected 1"
# FECHAR closes the history.
xdotool windowfocus --sync "$history"
at_click "push button" FECHAR
history_gone() { alive "$desk_pid" quaydesk; ! xdotool search --onlyvisible --pid "$desk_pid" 2>/dev/null | grep -qx "$history"; }
wait_for 20 "history to close" history_gone

# ---- the market: the purchase is in the market window's table as the buyer's own
step "market window and export"
xdotool windowfocus --sync "$main"
at_click "push button" MERCADO
wait_for 20 "market window" find_window new
market=$found
xdotool windowfocus --sync "$market"
shot 6-market
at_click "push button" EXPORTAR
find_market_dialog() {
  find_window new || return 1
  found=$(xdotool search --onlyvisible --pid "$desk_pid" 2>/dev/null | grep -vx -e "$main" -e "$market" | head -n 1 || true)
  [ -n "$found" ]
}
wait_for 20 "market save dialog" find_market_dialog
save_dialog=$found
xdotool windowfocus --sync "$found"
market_file=$work/market.csv
xdotool type --delay 10 "$market_file"
xdotool key Return
wait_for 20 "exported market" test -s "$market_file"
close_word "$main" "$market" "$save_dialog"
# Species, size, freshness, sales, boxes, kg, lowest, average, highest, own boxes, own kg.
row=$(grep -a "^${field[7]};${field[8]};${field[9]};" "$market_file" | tr -d '\r' || true)
echo "   market row: $row"
[ -n "$row" ] || fail "no market row for ${field[7]} ${field[8]} ${field[9]}"
IFS=';' read -r -a cell <<<"$row"
own_kg=$(awk -v w="${field[11]}" 'BEGIN { printf "%.2f", w / 10 }')
[ "${cell[9]}" = 3 ] && [ "${cell[10]}" = "$own_kg" ] || fail "market row owns ${cell[9]} boxes, ${cell[10]} kg; bought 3, $own_kg kg"
awk -v p="$price" -v low="${cell[6]}" -v high="${cell[8]}" 'BEGIN { exit !(low * 100 <= p + 0.5 && p <= high * 100 + 0.5) }' ||
  fail "bought at $price, outside the market's ${cell[6]} .. ${cell[8]}"
# FECHAR closes it.
xdotool windowfocus --sync "$market"
at_click "push button" FECHAR
market_gone() { alive "$desk_pid" quaydesk; ! xdotool search --onlyvisible --pid "$desk_pid" 2>/dev/null | grep -qx "$market"; }
wait_for 20 "market window to close" market_gone

# buy_on CLOCK LOT BUYER SPECIES LINE: F3 a few steps after the next start of CLOCK, the current
# clock with BUYER chosen; the auction sells 3 boxes of LOT to the desk for BUYER, and line LINE of
# the purchase file holds that purchase.
buy_on() {
  local clock=$1 lot=$2 buyer=$3 species=$4 line_no=$5 sale price line
  local -a cells
  clock_starts() { grep -c "\[gateway\] -> .* ClockStart KlokID=$clock " "$sim_log" || true; }
  local starts_before
  starts_before=$(clock_starts)
  next_clock_start() { alive "$sim_pid" quaysim; [ "$(clock_starts)" -gt "$starts_before" ]; }
  wait_for 60 "start of a price run on clock $clock" next_clock_start
  sleep 1 # a few steps down, as on clock 1
  xdotool key --clearmodifiers F3
  wait_for 20 "sale on clock $clock to DEMO" sim_says "clock $clock sold 3 box(es) of lot $lot to DEMO at "
  sale=$(grep -o "clock $clock sold 3 box(es) of lot $lot to DEMO at [0-9]*" "$sim_log" | head -n 1)
  price=${sale##* }
  echo "   $sale"
  sim_says "DEMO buys 3 on clock $clock at $price as $buyer: " || fail "the buy on clock $clock was not made for $buyer at $price"
  purchase_lines() { [ "$(grep -c . "$purchases")" -ge "$line_no" ]; }
  wait_for 20 "purchase line $line_no" purchase_lines
  shot "9-bought-on-clock-$clock"
  line=$(sed -n "${line_no}p" "$purchases" | tr -d '\r')
  echo "   purchase line: $line"
  IFS=';' read -r -a cells <<<"$line"
  [ "${cells[0]}" = "$clock" ] || fail "purchase line $line_no clock ${cells[0]}, expected $clock"
  [ "${cells[2]}" = "$buyer" ] || fail "purchase line $line_no buyer ${cells[2]}, expected $buyer"
  [ "${cells[3]}" = "$price" ] || fail "purchase line $line_no price ${cells[3]}, sold at $price"
  [ "${cells[5]}" = 3 ] || fail "purchase line $line_no boxes ${cells[5]}, expected 3"
  [ "${cells[7]}" = "$species" ] || fail "purchase line $line_no species ${cells[7]}, expected $species"
}

# ---- clock 2 in the second frame. Tab makes it the current clock; the buyer number chosen on
# clock 1 is no number of clock 2, so F3 sends nothing and the frame says why. Once a number is
# chosen on clock 2's own frame, F3 buys there for it.
step "follow clock 2 in the second frame, Tab to it, F3 with no number chosen there"
drag_tile 2 2
# The display hands the drop to Quaydesk before the key. The current clock is the one the desk
# tells the auction it follows.
xdotool windowfocus --sync "$main" key --clearmodifiers Tab
wait_for 20 "clock 2 current" sim_says 'DEMO follows clock 2'
mark=$(wc -l <"$desk_log")
desk_says_since_mark() { alive "$desk_pid" quaydesk; tail -n +"$((mark + 1))" "$desk_log" | grep -q -- "$1"; }
xdotool key --clearmodifiers F3
wait_for 10 "the buy key's reason (no buyer number)" desk_says_since_mark 'Buy key sent nothing, reason 5'
shot 8-no-number-on-clock-2
! sim_says 'DEMO buys [0-9]* on clock 2 ' || fail "F3 sent a buy on clock 2 with no number chosen there"

step "choose 4122 on clock 2, F3 buys there for it"
at_click "push button" "Comprador 4122"
buy_on 2 201 4122 Robalo 2

# ---- clock 3 in the third of the four frames: its circle makes it current, its own sub-buyer
# chosen, F3 buys there.
step "follow clock 3 in the third frame, choose 4123 there, F3 buys on clock 3"
at_centre any "Quadro 4: sem relógio" # the wall shows four frames
drag_tile 3 3
at_click any "Número do relógio 3"
wait_for 20 "clock 3 current" sim_says 'DEMO follows clock 3'
at_click "push button" "Comprador 4123"
buy_on 3 301 4123 Carapau 3

# ---- a paused auction keeps its sockets open but answers nothing: within the heartbeat interval
# (5 s) and its answer time-out (0.6 s) the engine sees an unusable line (the toolbar shows it
# and the function keys stop buying); after the silence limit the line is lost and the desk
# reconnects; once the auction runs again, it logs in again and measures the line afresh.
step "quaysim paused: a bad line, then a lost one; resumed: a new login"
mark=$(wc -l <"$desk_log")
logins() { grep -c 'DEMO login result 0' "$sim_log" || true; }
logins_before=$(logins)
kill -STOP "$sim_pid"
wait_for 10 "bad line while quaysim is paused" desk_says_since_mark 'LineQuality4'
shot 6-bad-line
wait_for 15 "lost line while quaysim is paused" desk_says_since_mark 'answered no heartbeat for'
kill -CONT "$sim_pid"
logged_in_again() { alive "$sim_pid" quaysim; [ "$(logins)" -gt "$logins_before" ]; }
wait_for 40 "new login after the pause" logged_in_again
mark=$(wc -l <"$desk_log")
wait_for 20 "a measured line after the new login" desk_says_since_mark 'LineQuality[123]'
shot 7-line-back

# ---- close the program as the buyer does: it logs out
step "close Quaydesk"
# The logout of the lost line reached quaysim when it ran again: count the one of this close.
logouts() { grep -c 'DEMO logged out' "$sim_log" || true; }
logouts_before=$(logouts)
xdotool windowfocus --sync "$main" key --clearmodifiers alt+F4
wait_for 30 "Quaydesk to end" gone "$desk_pid"
desk_status=0
wait "$desk_pid" || desk_status=$?
[ "$desk_status" -eq 0 ] || fail "Quaydesk ended with status $desk_status"
logged_out_again() { [ "$(logouts)" -gt "$logouts_before" ]; }
wait_for 10 "logout at the server" logged_out_again

# The client's own protocol log saw the sale's result come in.
grep -rqs 'TR' "$XDG_STATE_HOME/orvo" || fail "no protocol log with the transaction in $XDG_STATE_HOME/orvo"
step "passed"
