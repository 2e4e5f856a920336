#!/usr/bin/env bash
# Installation and removal through the real programs, as a user does them. Each case installs
# the build into a throwaway prefix and runs with a throwaway home, data, configuration and
# runtime folder; it runs inside a desktop session of its own (tests/system/xsession.sh).
#
#   removal_system_test.sh BUILD_FOLDER SOURCE_FOLDER CASE
set -euo pipefail

build=$1
source=$2
case=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/zelko-removal-XXXXXX")
zelko_pid=""

cleanup() {
  local status=$?
  trap - EXIT
  if [ -n "$zelko_pid" ] && kill -0 "$zelko_pid" 2>/dev/null; then
    kill "$zelko_pid" 2>/dev/null || true
    wait "$zelko_pid" 2>/dev/null || true
  fi
  chmod -R u+rwx "$work" 2>/dev/null || true
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

export HOME=$work/home
export XDG_DATA_HOME=$HOME/.local/share
export XDG_CONFIG_HOME=$HOME/.config
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

prefix=$work/prefix
folder=$prefix/lib/zelko
data=$XDG_DATA_HOME/Quendel/Zelko
autostart=$XDG_CONFIG_HOME/autostart/Zelko.desktop
atom=$XDG_RUNTIME_DIR/zelko/atoms/zelko_closeyourself

cmake --install "$build" --prefix "$prefix" >"$work/install.log"

fail() {
  echo "FAIL $case: $*" >&2
  exit 1
}

# Runs a program that must print nothing and end with exit code 0.
run_silently() {
  local status=0
  "$@" >"$work/output" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "$* ended with $status: $(cat "$work/output")"
  [ ! -s "$work/output" ] || fail "$* printed: $(cat "$work/output")"
}

# Every entry below the folder with its type, mode and size, to compare before and after.
snapshot() {
  (cd "$1" && find . -printf '%y %m %s %p\n' | sort)
}

# An autostart entry as the desktop keeps one (Zelko writes the same kind).
write_autostart_entry() {
  mkdir -p "$(dirname "$autostart")"
  printf '[Desktop Entry]\nType=Application\nName=Zelko\nExec="%s" /minime\n' \
    "$folder/Zelko" >"$autostart"
}

# Waits until the command succeeds, at most the given seconds.
wait_until() {
  local seconds=$1
  shift
  for _ in $(seq 1 $((seconds * 10))); do
    if "$@" >/dev/null; then return 0; fi
    sleep 0.1
  done
  return 1
}

zelko_window_shown() { xdotool search --onlyvisible --classname '^Zelko$' 2>/dev/null | head -n 1 | grep .; }
is_running() { kill -0 "$zelko_pid" 2>/dev/null; }
has_ended() { ! is_running; }

# Answers the window in front with its default button until the autostart entry appears.
confirm_first_start() {
  [ -f "$autostart" ] && return 0
  # Down picks the first language in the first start's language chooser, whose OK waits for it.
  xdotool key --clearmodifiers Down Return 2>/dev/null
  sleep 1
  [ -f "$autostart" ]
}

start_zelko() {
  "$folder/Zelko" "$@" >"$work/zelko.log" 2>&1 &
  zelko_pid=$!
}

# Waits for the started Zelko to end by itself and checks that it ended well.
expect_zelko_ends() {
  wait_until 30 has_ended || fail "Zelko did not close: $(cat "$work/zelko.log")"
  local status=0
  wait "$zelko_pid" || status=$?
  zelko_pid=""
  [ "$status" -eq 0 ] || fail "Zelko ended with $status: $(cat "$work/zelko.log")"
}

case $case in
deleteitall_with_running_zelko)
  # The first start switches autostart on once the user went through the welcome window and
  # the first-run settings ("weiter" in each, the default button); its entry shows that Zelko
  # is up and placed.
  start_zelko /firststart
  wait_until 60 confirm_first_start || fail "Zelko did not start: $(cat "$work/zelko.log")"
  sleep 1
  # Zelko writes its settings as it closes: a settings file that is gone now must be back.
  rm "$data/Zelko.ini"
  run_silently "$folder/uninstall" /deleteitall
  expect_zelko_ends
  [ -s "$data/Zelko.ini" ] || fail "Zelko did not save its settings as it closed"
  [ ! -e "$autostart" ] || fail "the autostart entry is still there"
  [ ! -e "$folder" ] || fail "the program folder is still there: $(snapshot "$folder")"
  [ -d "$data/ZelkoData" ] || fail "the user's data folder is gone"
  ;;

other_arguments_delete_nothing)
  write_autostart_entry
  before=$(snapshot "$folder")
  for argument in "" /DELETEITALL /DeleteItAll deleteitall; do
    if [ -z "$argument" ]; then
      run_silently "$folder/uninstall"
    else
      run_silently "$folder/uninstall" "$argument"
    fi
    [ "$(snapshot "$folder")" = "$before" ] || fail "'$argument' changed the program folder"
    [ -f "$autostart" ] || fail "'$argument' removed the autostart entry"
  done
  # The close request stays for a Zelko that starts later.
  [ -f "$atom" ] || fail "the close request was not left in place"
  ;;

stale_atom_removed_by_next_start)
  run_silently "$folder/uninstall"
  [ -f "$atom" ] || fail "the close request was not left in place"
  start_zelko /minime
  wait_until 60 test ! -e "$atom" || fail "Zelko did not remove the old close request"
  # The old request must not close the new instance: it still runs a while later.
  sleep 3
  is_running || fail "Zelko closed on the old close request: $(cat "$work/zelko.log")"
  # A fresh request closes it.
  run_silently "$folder/uninstall"
  expect_zelko_ends
  [ ! -e "$atom" ] || fail "Zelko left the close request it acted on"
  [ -e "$folder/Zelko" ] || fail "the uninstaller without argument deleted files"
  ;;

read_only_and_hidden_removed)
  write_autostart_entry
  echo text >"$folder/read-only.txt"
  chmod 444 "$folder/read-only.txt"
  mkdir -p "$folder/locked" "$folder/.hidden/deeper"
  echo text >"$folder/locked/inside.txt"
  chmod 444 "$folder/locked/inside.txt"
  chmod 555 "$folder/locked"
  echo text >"$folder/.hidden/deeper/file"
  echo text >"$folder/.hidden-file"
  chmod 555 "$folder/.hidden/deeper"
  run_as=()
  if [ "$(id -u)" -eq 0 ]; then
    # As root nothing is read-only: the uninstaller runs as an ordinary user instead.
    chmod 755 "$work"
    chown -R nobody:nogroup "$work"
    run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  run_silently "${run_as[@]}" "$folder/uninstall" /deleteitall
  [ ! -e "$folder" ] || fail "left behind: $(snapshot "$folder")"
  [ ! -e "$autostart" ] || fail "the autostart entry is still there"
  ;;

copied_uninstaller_deletes_nothing)
  write_autostart_entry
  stranger=$work/documents
  mkdir -p "$stranger/photos" "$stranger/.config"
  echo letter >"$stranger/letter.txt"
  echo photo >"$stranger/photos/cat.jpg"
  echo setting >"$stranger/.config/app.ini"
  cp "$folder/uninstall" "$stranger/"
  before=$(snapshot "$stranger")
  run_silently "$stranger/uninstall" /deleteitall
  [ "$(snapshot "$stranger")" = "$before" ] || fail "the uninstaller deleted in a foreign folder"
  [ -f "$autostart" ] || fail "the autostart entry was removed"
  [ -x "$folder/Zelko" ] || fail "the installation was touched"
  ;;

zelko_deleteitall)
  write_autostart_entry
  mkdir -p "$data/ZelkoData/owncats/mine" "$data/ZelkoData/favorites"
  echo settings >"$data/Zelko.ini"
  echo picture >"$data/ZelkoData/owncats/mine/own.gif"
  before=$(snapshot "$folder")
  run_silently "$folder/Zelko" /deleteitall
  [ ! -e "$data" ] || fail "the data folder is still there: $(snapshot "$data")"
  [ -d "$XDG_DATA_HOME/Quendel" ] || fail "the maker folder above the data folder is gone"
  [ ! -e "$autostart" ] || fail "the autostart entry is still there"
  [ "$(snapshot "$folder")" = "$before" ] || fail "the program folder changed"
  ;;

desktop_entry_start_and_remove_script)
  entry=$prefix/share/applications/zelko.desktop
  desktop-file-validate "$entry" || fail "the desktop entry is not valid"
  [ "$(readlink -f "$prefix/bin/zelko")" = "$(readlink -f "$folder/Zelko")" ] ||
    fail "the launcher does not lead to the program"
  for icon in 16x16 48x48 256x256; do
    [ -s "$prefix/share/icons/hicolor/$icon/apps/zelko.png" ] || fail "no $icon icon"
  done
  # Started as the desktop's menu starts it: Zelko shows its window.
  XDG_DATA_DIRS=$prefix/share:/usr/share gio launch "$entry" >"$work/zelko.log" 2>&1 ||
    fail "the desktop entry could not be started: $(cat "$work/zelko.log")"
  wait_until 60 zelko_window_shown || fail "no Zelko window: $(cat "$work/zelko.log")"
  zelko_pid=$(xdotool getwindowpid "$(zelko_window_shown)")
  [ "$(readlink -f "/proc/$zelko_pid/exe")" = "$(readlink -f "$folder/Zelko")" ] ||
    fail "the window belongs to another program"
  # The script closes the running Zelko, removes its data and then the installation.
  bash "$source/scripts/remove.sh" "$prefix" >"$work/remove.log" 2>&1 ||
    fail "remove.sh failed: $(cat "$work/remove.log")"
  wait_until 30 has_ended || fail "Zelko did not close"
  zelko_pid=""
  [ ! -e "$data" ] || fail "the data folder is still there: $(snapshot "$data")"
  [ ! -e "$autostart" ] || fail "the autostart entry is still there"
  leftovers=$(find "$prefix" ! -type d)
  [ -z "$leftovers" ] || fail "left behind: $leftovers"
  ;;

*)
  fail "no such case"
  ;;
esac
echo "PASS $case"
