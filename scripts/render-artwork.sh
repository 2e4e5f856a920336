#!/usr/bin/env bash
# Renders Zelko's own drawings (SVG sources in data/) into the PNG files the program uses:
# the program icon in every size the window, tray and desktop menu ask for, the blink frame of
# the tray icon, and the graphic of the page shown for a category without pictures.
# Needs rsvg-convert (Debian package librsvg2-bin). Run it again after changing an SVG file.
set -euo pipefail
cd "$(dirname "$0")/../data"

if ! command -v rsvg-convert >/dev/null; then
  echo "render-artwork: rsvg-convert is missing; install the package librsvg2-bin" >&2
  exit 1
fi

for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" icons/zelko.svg -o "icons/zelko-$size.png"
done
for size in 16 48; do
  rsvg-convert -w "$size" -h "$size" icons/zelko-blink.svg -o "icons/zelko-blink-$size.png"
done
rsvg-convert -w 128 -h 96 ZelkoData/data/empty.svg -o ZelkoData/data/empty.png
bash ../scripts/render-window-pictures.sh
