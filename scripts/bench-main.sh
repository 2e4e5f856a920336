#!/usr/bin/env bash
# Measures the main program's budgets on a virtual display of its own (Xvfb, openbox, a tray),
# with the release build and the product's data, for a user who has used Zelko before:
#   - start to tray icon: from starting "Zelko /minime" until its icon shows in the tray;
#   - Ctrl+Alt+S to page drawn: from the hot key until the first picture of the page is on the
#     screen, cold (browser helper not running) and warm (helper still running);
#   - memory: proportional set size (PSS, /proc/<pid>/smaps_rollup) summed over the program
#     and every process below it, hidden in the tray before the window was ever shown, shown,
#     hidden right after showing, and hidden once the browser helper has ended;
#   - click to pasted: from a click on a picture of the page until the picture is in a test
#     compose window (the rich-text test window, chosen as the mail program), less the
#     insertion's two fixed waits of 500 ms each.
# This is a measurement, not a test: it prints the figures and fails only when it cannot
# measure. Takes about two minutes (it waits for the helper's real idle time once).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build/release

if [ "${1:-}" != "--in-virtual-display" ]; then
  bash scripts/setup.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
    -DZELKO_SANITIZE=OFF -DZELKO_TESTS=ON >/dev/null
  cmake --build "$build" -j "$(nproc)" --target Zelko zelko-browser zelko_data zelko_test_window
  exec bash tests/system/xsession.sh bash "$0" --in-virtual-display
fi

program="$root/$build/program/Zelko"
test_window="$root/$build/tests/zelko_test_window"
rounds=5
work=$(mktemp -d "${TMPDIR:-/tmp}/zelko-bench-XXXXXX")
zelko_pid=""
compose_pid=""
trayer --edge top --align right --widthtype pixel --width 100 --height 24 >/dev/null 2>&1 &
trayer_pid=$!
cleanup() {
  [ -n "$zelko_pid" ] && kill "$zelko_pid" 2>/dev/null || true
  [ -n "$compose_pid" ] && kill "$compose_pid" 2>/dev/null || true
  kill "$trayer_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

now_ms() { date +%s%3N; }

# Waits until the command succeeds, polling; fails the benchmark after the seconds given.
wait_until() {
  local seconds=$1
  shift
  local deadline=$(($(now_ms) + seconds * 1000))
  until "$@"; do
    if [ "$(now_ms)" -gt "$deadline" ]; then
      echo "bench: timed out waiting for: $*" >&2
      exit 1
    fi
    sleep 0.01
  done
}

descendants() {
  local pid
  for pid in $(pgrep -P "$1"); do
    echo "$pid"
    descendants "$pid"
  done
}

# PSS in MiB of the program and all its descendants.
memory_mib() {
  local total=0 pid kib
  for pid in "$zelko_pid" $(descendants "$zelko_pid"); do
    kib=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0)
    total=$((total + ${kib:-0}))
  done
  echo "$((total / 1024)) MiB in $((1 + $(descendants "$zelko_pid" | wc -l))) processes"
}

tray_icon_shown() {
  local tray
  for tray in $(xdotool search --class trayer 2>/dev/null); do
    if xwininfo -tree -id "$tray" 2>/dev/null | grep -q '("Zelko" "Zelko")'; then return 0; fi
  done
  return 1
}

helper_running() { pgrep -P "$zelko_pid" -f zelko-browser >/dev/null; }

# The first picture of the product's page head sits about 64 pixels right, 70 down. Leaves the
# page's corner in page_x and page_y.
page_drawn() {
  local view x y
  for view in $(xdotool search --onlyvisible --class zelko-browser 2>/dev/null); do
    eval "$(xwininfo -id "$view" 2>/dev/null |
      awk '/Absolute upper-left X/ {print "x=" $4} /Absolute upper-left Y/ {print "y=" $4}')"
    [ "${x:--1}" -ge 0 ] || continue
    local colour
    colour=$(import -window root -crop "1x1+$((x + 64))+$((y + 70))" -depth 8 txt:- 2>/dev/null |
      tail -1 | grep -o '#[0-9A-F]\{6\}' || true)
    if [ -n "$colour" ] && [ "$colour" != "#FFFFFF" ]; then
      page_x=$x page_y=$y
      return 0
    fi
  done
  return 1
}

start_zelko() {
  HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
    XDG_RUNTIME_DIR="$work/run" "$program" /minime >/dev/null 2>&1 &
  zelko_pid=$!
}

stop_zelko() {
  kill "$zelko_pid"
  wait "$zelko_pid" 2>/dev/null || true
  zelko_pid=""
}

# The page's first picture on the screen, as "x y", once the page is drawn.
first_picture() {
  wait_until 30 page_drawn
  echo $((page_x + 64)) $((page_y + 70))
}

pictures_pasted() { grep -o '\[image' "$work/compose.log" 2>/dev/null | wc -l; }

# Time from a click on the page's first picture until it is pasted, less the two fixed waits.
click_to_pasted() {
  local before started
  before=$(pictures_pasted)
  local point
  point=$(first_picture)
  started=$(now_ms)
  xdotool mousemove $point click 1
  wait_until 30 bash -c "[ \$(grep -o '\[image' '$work/compose.log' | wc -l) -gt $before ]"
  echo $(($(now_ms) - started - 1000))
}

# Time from the hot key until the page is drawn, in milliseconds.
hot_key_to_page() {
  local started
  started=$(now_ms)
  xdotool key ctrl+alt+s
  wait_until 30 page_drawn
  echo $(($(now_ms) - started))
}

median() { tr ' ' '\n' | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

# A user who has chosen the language and switched the welcome window off.
mkdir -p "$work/home" "$work/run" "$work/data/Quendel/Zelko"
chmod 700 "$work/run"
printf '[Zelko]\r\nxpos=40\r\nypos=40\r\nwidth=760\r\nheight=500\r\nWelcomeScreen=0\r\n' \
  >"$work/data/Quendel/Zelko/Zelko.ini"
printf '3.5' >"$work/data/Quendel/Zelko/Zelko.cho"

echo "bench: start to tray icon ($rounds starts)"
starts=""
for _ in $(seq "$rounds"); do
  started=$(now_ms)
  start_zelko
  wait_until 30 tray_icon_shown
  starts="$starts $(($(now_ms) - started))"
  sleep 1.5
  stop_zelko
done

echo "bench: memory and the first showing (default idle time of the browser helper)"
start_zelko
wait_until 30 tray_icon_shown
sleep 3
memory_never_shown=$(memory_mib)
first_show=$(hot_key_to_page)
sleep 3
memory_shown=$(memory_mib)
xdotool key ctrl+alt+s
sleep 3
memory_just_hidden=$(memory_mib)
hidden_at=$(now_ms)
wait_until 120 bash -c "! pgrep -P $zelko_pid -f zelko-browser >/dev/null"
release_after=$((($(now_ms) - hidden_at) / 1000 + 3))
sleep 3
memory_released=$(memory_mib)
stop_zelko

echo "bench: Ctrl+Alt+S to page drawn ($rounds rounds, helper idle time 2 s)"
export ZELKO_BROWSER_IDLE_SECONDS=2
start_zelko
wait_until 30 tray_icon_shown
sleep 2
cold=""
warm=""
for _ in $(seq "$rounds"); do
  cold="$cold $(hot_key_to_page)"
  sleep 1
  xdotool key ctrl+alt+s
  sleep 0.3
  warm="$warm $(hot_key_to_page)"
  sleep 1
  xdotool key ctrl+alt+s
  wait_until 30 bash -c "! pgrep -P $zelko_pid -f zelko-browser >/dev/null"
  sleep 0.5
done
stop_zelko

echo "bench: click to pasted ($rounds clicks)"
printf '[Zelko]\r\nmaildef_version=1\r\nvalid_for_Version_1=1\r\n[0]\r\nname=Bench compose\r\nwindowclass=zelkobench\r\ninsert=|STRG|v|ESTRG|\r\n' \
  >"$work/data/Quendel/Zelko/zelko.maildef.ini"
printf 'chosenMailDef=0\r\n' >>"$work/data/Quendel/Zelko/Zelko.ini"
"$test_window" zelkobench "$work/compose.log" compose &
compose_pid=$!
wait_until 30 test -e "$work/compose.log"
start_zelko
wait_until 30 tray_icon_shown
sleep 2
hot_key_to_page >/dev/null
sleep 1
pasted=""
for _ in $(seq "$rounds"); do
  pasted="$pasted $(click_to_pasted)"
  sleep 0.5
done
stop_zelko

cat <<EOF

Zelko main program budgets (release build, Xvfb + openbox, $(nproc) cores)
  start to tray icon (median of $rounds):          $(echo $starts | median) ms   [$starts ]
  Ctrl+Alt+S to page drawn, first showing:     $first_show ms
  Ctrl+Alt+S to page drawn, helper starting:   $(echo $cold | median) ms   [$cold ]
  Ctrl+Alt+S to page drawn, helper running:    $(echo $warm | median) ms   [$warm ]
  memory, hidden, never shown:                 $memory_never_shown
  memory, shown:                               $memory_shown
  memory, hidden, helper still running:        $memory_just_hidden
  memory, hidden, helper ended (~${release_after} s):     $memory_released
  click to pasted, beyond the two 500 ms waits: $(echo $pasted | median) ms   [$pasted ]
EOF
