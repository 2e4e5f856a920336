#!/usr/bin/env bash
# Sets up the machine, builds Zelko (release, no sanitizers) and starts it on the desktop.
# Without a display it starts a virtual one (Xvfb with the openbox window manager and a tray),
# starts Zelko there and writes a screenshot of it, saying where; Ctrl+C ends it all.
# Arguments are handed to Zelko (for instance /minime).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build/release

if [ "${1:-}" != "--in-virtual-display" ]; then
  bash scripts/setup.sh
  # -O2: GCC 12 at -O3 warns falsely (-Wrestrict) about some string code, and warnings stop
  # the build.
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
    -DZELKO_SANITIZE=OFF -DZELKO_TESTS=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)"
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$root/$build/program/Zelko" "$@"
  fi
  echo "run: no display here; starting a virtual one"
  exec bash tests/system/xsession.sh bash "$0" --in-virtual-display "$@"
fi
shift

# Inside the virtual display: a notification area for the icon, then the program.
trayer --edge top --align right --widthtype pixel --width 100 --height 24 >/dev/null 2>&1 &
trayer_pid=$!
"$root/$build/program/Zelko" "$@" &
zelko_pid=$!
trap 'kill $zelko_pid $trayer_pid 2>/dev/null || true' EXIT

screenshot="$root/$build/zelko-screenshot.png"
# The window (or the welcome window of a first start) comes up a moment after the start.
for _ in $(seq 1 100); do
  if xdotool search --onlyvisible --pid "$zelko_pid" >/dev/null 2>&1; then break; fi
  sleep 0.1
done
sleep 3  # the page in the window is drawn
import -window root "$screenshot"
echo "run: Zelko runs on the virtual display $DISPLAY; screenshot: $screenshot"
echo "run: Ctrl+C ends it"
wait "$zelko_pid"
