#!/usr/bin/env bash
# Removes an installed Zelko completely, in the order that loses nothing half-way:
#   1. a running Zelko is asked to close; it saves its settings as it goes, so this must come
#      before its data is removed;
#   2. "Zelko /deleteitall" removes the data folder and the autostart entry of the user who
#      runs this script;
#   3. "uninstall /deleteitall" removes the program folder, "Zelko" and itself included, so it
#      comes last of the three;
#   4. the launcher, the menu entry and the icon that the installation added beside it.
#
# Usage: bash scripts/remove.sh [PREFIX]
# PREFIX is the one given to "cmake --install"; without it, ~/.local.
set -euo pipefail

prefix=${1:-$HOME/.local}
folder=$prefix/lib/zelko

if [ ! -f "$folder/Zelko" ] || [ ! -d "$folder/ZelkoData" ] || [ ! -x "$folder/uninstall" ]; then
  echo "remove: no Zelko installation in $folder" >&2
  exit 1
fi

"$folder/uninstall"
"$folder/Zelko" /deleteitall
"$folder/uninstall" /deleteitall
if [ -e "$folder" ]; then
  echo "remove: $folder could not be removed completely" >&2
  exit 1
fi

if [ -L "$prefix/bin/zelko" ] && [ "$(readlink "$prefix/bin/zelko")" = ../lib/zelko/Zelko ]; then
  rm -f "$prefix/bin/zelko"
fi
rm -f "$prefix/share/applications/zelko.desktop"
rm -f "$prefix"/share/icons/hicolor/*/apps/zelko.png "$prefix/share/icons/hicolor/scalable/apps/zelko.svg"
echo "remove: Zelko is removed from $prefix"
