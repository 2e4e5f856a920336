#!/usr/bin/env bash
# The desktop part of the benchmark suite (scripts/bench.sh runs it inside its virtual display,
# with the release build): what a user waits for in the real program, and the same figures of
# CopyQ, a Qt tray program of similar kind, measured the same way in the same run.
#
#   bench-main.sh BUILD_FOLDER RESULTS_FILE
#
# Appends one line "figure value" per sample to RESULTS_FILE (times in ms, memory in MiB):
#   start_zelko, start_copyq           start until the icon is mapped in the tray
#   idle_zelko, idle_copyq             memory hidden in the tray, 5 s after the start
#   minute_zelko, minute_copyq         memory after the window was shown once and then hidden
#                                      for 65 s (Zelko's browser helper ends after 60 s idle)
#   hidden_zelko, shown_zelko          memory in the first seconds after hiding, and shown
#   cold_zelko, warm_zelko             Ctrl+Alt+S until the page's first picture is on the
#                                      screen: first showing after the start, and showing again
#   pasted_zelko                       a click on a picture until it is in the test compose
#                                      window, less the insertion's two fixed waits of 500 ms
#   drawn5000_zelko, back5000_zelko    a click on a category of 5,000 pictures until its first
#                                      and its last visible row are drawn; and a click back on a
#                                      category of one picture until that one is drawn
# Memory is the proportional set size (PSS) summed over the program and every process below it.
# Times come from zelko_desktop_probe, which sends the input and polls the X server itself.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
results=$2
program="$build/program/Zelko"
probe="$build/bench/zelko_desktop_probe"
test_window="$build/tests/zelko_test_window"
rounds=${BENCH_ROUNDS:-5}
minute_rounds=${BENCH_MINUTE_ROUNDS:-3}
hidden_seconds=65

work=$(mktemp -d "${TMPDIR:-/tmp}/zelko-bench-XXXXXX")
running=()  # programs started here and still running, ended on every way out
trayer --edge top --align right --widthtype pixel --width 100 --height 24 >/dev/null 2>&1 &
trayer_pid=$!
cleanup() {
  local pid
  for pid in "${running[@]}" "$trayer_pid"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

record() { echo "$1 $2" >>"$results"; }
# Records the milliseconds the probe measures, or "timeout".
measure() {
  local figure=$1 value
  shift
  value=$("$probe" "$@") || value=timeout
  record "$figure" "$value"
}
log() { echo "bench: $*" >&2; }

descendants() {
  local pid
  for pid in $(pgrep -P "$1"); do
    echo "$pid"
    descendants "$pid"
  done
}

# PSS in MiB of the process and all its descendants, one decimal.
memory_mib() {
  local pid
  for pid in "$1" $(descendants "$1"); do
    awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null || true
  done | awk '{total += $1} END {printf "%.1f", total / 1024}'
}

# --- Starting and ending the programs.

# The environment of each program: a home and data folders of its own.
zelko_env=(env HOME="$work/zelko/home" XDG_DATA_HOME="$work/zelko/data"
  XDG_CONFIG_HOME="$work/zelko/config" XDG_RUNTIME_DIR="$work/zelko/run")
copyq_env=(env HOME="$work/copyq/home" XDG_DATA_HOME="$work/copyq/data"
  XDG_CONFIG_HOME="$work/copyq/config" XDG_RUNTIME_DIR="$work/copyq/run")
for who in zelko copyq; do
  mkdir -p "$work/$who/home" "$work/$who/data" "$work/$who/config" "$work/$who/run"
  chmod 700 "$work/$who/run"
done
# A user who has chosen the language and switched the welcome window off.
zelko_folder="$work/zelko/data/Quendel/Zelko"
mkdir -p "$zelko_folder"
printf '[Zelko]\r\nxpos=40\r\nypos=40\r\nwidth=760\r\nheight=500\r\nWelcomeScreen=0\r\n' \
  >"$zelko_folder/Zelko.ini"
printf '3.5' >"$zelko_folder/Zelko.cho"

pid=""
start_ms=""
# Starts the program, leaving its process id in pid and the milliseconds until its icon was
# mapped in the tray in start_ms.
start() {
  local who=$1 started
  started=${EPOCHREALTIME/./}
  if [ "$who" = zelko ]; then
    "${zelko_env[@]}" "$program" /minime >/dev/null 2>&1 &
  else
    "${copyq_env[@]}" copyq >/dev/null 2>&1 &
  fi
  pid=$!
  running+=("$pid")
  start_ms=$("$probe" --since "$started" --tray "$([ "$who" = zelko ] && echo Zelko || echo copyq)")
}

# Ends a program started here.
end() {
  local ended=$1 kept=() other
  kill "$ended" 2>/dev/null || log "process $ended had ended by itself"
  wait "$ended" 2>/dev/null || true
  for other in "${running[@]}"; do [ "$other" = "$ended" ] || kept+=("$other"); done
  running=("${kept[@]}")
}

stop() {
  end "$pid"
  pid=""
  sleep 1
}

# --- Where Zelko's page shows its first picture, and its colour there.

view_x="" view_y="" view_height=""
find_view() {
  local view
  for view in $(xdotool search --onlyvisible --class zelko-browser 2>/dev/null); do
    view_x=-1
    eval "$(xwininfo -id "$view" 2>/dev/null | awk '/Absolute upper-left X/ {print "view_x=" $4}
      /Absolute upper-left Y/ {print "view_y=" $4} /Height/ {print "view_height=" $2}')"
    [ "$view_x" -ge 0 ] && return 0
  done
  return 1
}
picture_x() { echo $((view_x + 64)); }
picture_y() { echo $((view_y + 70)); }

log "finding the page on the screen"
start zelko
sleep 3
xdotool key ctrl+alt+s
for _ in $(seq 300); do find_view && break || sleep 0.1; done
find_view || { log "the page did not show"; exit 1; }
"$probe" --since "${EPOCHREALTIME/./}" --pixel-not "$(picture_x)" "$(picture_y)" FFFFFF >/dev/null
sleep 2
picture_colour=$("$probe" --colour "$(picture_x)" "$(picture_y)")
stop
# CopyQ's first start makes its settings; the rounds measure a user who has used it before.
start copyq
sleep 3
stop
page_drawn=(--pixel "$(picture_x)" "$(picture_y)" "$picture_colour")
log "page at $view_x,$view_y; its first picture shows $picture_colour"

# --- Start, idle memory, cold and warm showing.

for round in $(seq "$rounds"); do
  log "start round $round of $rounds"
  start zelko
  record start_zelko "$start_ms"
  sleep 5
  record idle_zelko "$(memory_mib "$pid")"
  measure cold_zelko --key ctrl+alt+s "${page_drawn[@]}"
  sleep 1
  record shown_zelko "$(memory_mib "$pid")"
  for _ in 1 2; do
    xdotool key ctrl+alt+s
    sleep 1
    measure warm_zelko --key ctrl+alt+s "${page_drawn[@]}"
    sleep 0.5
  done
  stop

  start copyq
  record start_copyq "$start_ms"
  sleep 5
  record idle_copyq "$(memory_mib "$pid")"
  stop
done

# --- Memory once the window was shown and hidden again for a minute.

for round in $(seq "$minute_rounds"); do
  log "minute round $round of $minute_rounds (about $((2 * hidden_seconds + 30)) s)"
  start zelko
  sleep 3
  "$probe" --key ctrl+alt+s "${page_drawn[@]}" >/dev/null
  sleep 2
  xdotool key ctrl+alt+s
  sleep 3
  record hidden_zelko "$(memory_mib "$pid")"
  sleep $((hidden_seconds - 3))
  record minute_zelko "$(memory_mib "$pid")"
  stop

  start copyq
  sleep 3
  "${copyq_env[@]}" copyq show
  sleep 2
  "${copyq_env[@]}" copyq hide
  sleep "$hidden_seconds"
  record minute_copyq "$(memory_mib "$pid")"
  stop
done

# --- A click on a picture until it is pasted into the compose window.

log "click to pasted ($rounds clicks)"
cp "$zelko_folder/Zelko.ini" "$work/Zelko.ini.plain"
printf '[Zelko]\r\nmaildef_version=1\r\nvalid_for_Version_1=1\r\n[0]\r\nname=Bench compose\r\nwindowclass=zelkobench\r\ninsert=|STRG|v|ESTRG|\r\n' \
  >"$zelko_folder/zelko.maildef.ini"
printf 'chosenMailDef=0\r\n' >>"$zelko_folder/Zelko.ini"
compose_log="$work/compose.log"
"$test_window" zelkobench "$compose_log" compose &
compose_pid=$!
running+=("$compose_pid")
for _ in $(seq 300); do [ -e "$compose_log" ] && break || sleep 0.1; done
# Below Zelko's window, so that the picture stays in sight when the compose window is raised.
xdotool search --sync --onlyvisible --classname zelkobench windowmove 0 620 >/dev/null
start zelko
sleep 3
"$probe" --key ctrl+alt+s "${page_drawn[@]}" >/dev/null
sleep 2
for clicks in $(seq "$rounds"); do
  "$probe" --since "${EPOCHREALTIME/./}" "${page_drawn[@]}" >/dev/null
  if taken=$("$probe" --click "$(picture_x)" "$(picture_y)" --count "$compose_log" "[image" "$clicks"); then
    record pasted_zelko $((taken - 1000))
  else
    record pasted_zelko timeout
  fi
  sleep 1
done
stop
end "$compose_pid"
cp "$work/Zelko.ini.plain" "$zelko_folder/Zelko.ini"

# --- A category of 5,000 pictures, beside one of a single picture.

log "a category of 5,000 pictures ($rounds rounds)"
pictures="$work/pictures"
mkdir -p "$pictures/few" "$pictures/many"
convert -size 64x64 xc:'#1040E0' "$pictures/few/blue.png"
convert -size 64x64 xc:'#E01010' "$work/red.png"
for n in $(seq -w 1 5000); do cp "$work/red.png" "$pictures/many/picture$n.png"; done
# A category folder is written relative to the program's data folder; sorted before the
# product's definition files, the bench category is the one shown at start.
relative=$(realpath --relative-to="$build/program/ZelkoData" "$pictures")
printf '[Bench]%s\r\n-[Wenige]few\r\n-[Viele]many\r\n' "$relative" \
  >"$zelko_folder/ZelkoData/pics.0bench.def"
start zelko
sleep 3
few_drawn=(--pixel "$(picture_x)" "$(picture_y)" 1040E0)
"$probe" --key ctrl+alt+s "${few_drawn[@]}" >/dev/null
sleep 2
# The selected row ("Wenige") is highlighted across the tree; "Viele" is the row below it.
tree_x=$((view_x - 40))
eval "$(import -window root -crop "1x300+$tree_x+$view_y" -depth 8 txt:- |
  awk -F'[ ,:()]+' 'NR > 1 && $3 < 80 && $5 > 150 {if (first == "") first = $2; last = $2}
    END {print "row_top=" first "; row_bottom=" last}')"
[ -n "$row_top" ] || { log "no highlighted row in the category tree"; exit 1; }
few_row=$((view_y + (row_top + row_bottom) / 2))
many_row=$((few_row + row_bottom - row_top + 1))
# The last row of pictures that the view shows whole, found on a first, untimed showing.
"$probe" --click "$tree_x" "$many_row" --pixel "$(picture_x)" "$(picture_y)" E01010 --timeout 60 >/dev/null
sleep 10
last_row=$(import -window root -crop "1x$((view_height - 20))+$(picture_x)+$view_y" -depth 8 txt:- |
  awk -F'[ ,:()]+' 'NR == 1 {next} $3 > 180 && $4 < 60 {if (run == 0) top = $2; run++; next}
    {if (run >= 40) middle = top + int(run / 2); run = 0} END {print middle}')
many_drawn=(--pixel "$(picture_x)" "$(picture_y)" E01010 --pixel "$(picture_x)" "$((view_y + last_row))" E01010)
"$probe" --click "$tree_x" "$few_row" "${few_drawn[@]}" --timeout 120 >/dev/null
sleep 2
for round in $(seq "$rounds"); do
  measure drawn5000_zelko --click "$tree_x" "$many_row" "${many_drawn[@]}" --timeout 60
  sleep 1
  measure back5000_zelko --click "$tree_x" "$few_row" "${few_drawn[@]}" --timeout 120
  sleep 2
done
stop
rm "$zelko_folder/ZelkoData/pics.0bench.def"
