#!/usr/bin/env bash
# Runs a command inside a desktop session of its own: a fresh Xvfb server on a free display
# with the openbox window manager. The command's exit status is the script's. The server and
# the window manager end with the script on every way out (also on Ctrl+C or a kill), and
# programs the command left behind lose their server and end with it.
#
#   xsession.sh COMMAND [ARGUMENT...]
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGUMENT...]" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zelko-xsession-XXXXXX")
xvfb_pid=""
openbox_pid=""

cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  for pid in $openbox_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in $openbox_pid $xvfb_pid; do
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Xvfb picks a free display itself and writes its number once it accepts connections.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
if ! read -r -t 30 display <"$work/display" || [ -z "$display" ]; then
  echo "xsession: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$display"
unset WAYLAND_DISPLAY

# The window manager with its own empty configuration folder, so the user's does not count.
mkdir -p "$work/config"
XDG_CONFIG_HOME="$work/config" openbox --sm-disable >"$work/openbox.log" 2>&1 &
openbox_pid=$!
for _ in $(seq 1 100); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then break; fi
  sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  echo "xsession: openbox did not start" >&2
  cat "$work/openbox.log" >&2
  exit 1
fi

"$@"
