#!/usr/bin/env bash
# Renders the pictures of the secondary windows (SVG sources in data/windows/) into the PNG
# files the program uses, and draws the about window's turning globe as an animated GIF.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert. Run it again after changing a
# picture; scripts/render-artwork.sh runs it too.
set -euo pipefail
cd "$(dirname "$0")/../data/windows"

for tool in rsvg-convert convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "render-window-pictures: $tool is missing (librsvg2-bin, imagemagick)" >&2
    exit 1
  fi
done

for svg in *.svg; do
  rsvg-convert "$svg" -o "${svg%.svg}.png"
done

# One frame of the globe; its meridians and land move 13 pixels to the right in a full turn.
globe_frame() {
  cat <<EOF
<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
  <defs>
    <radialGradient id="sea" cx="0.38" cy="0.32" r="0.8">
      <stop offset="0" stop-color="#A9C8FF"/>
      <stop offset="1" stop-color="#215DC6"/>
    </radialGradient>
    <clipPath id="ball"><circle cx="16" cy="16" r="13"/></clipPath>
  </defs>
  <circle cx="16" cy="16" r="13.5" fill="url(#sea)" stroke="#1B4FAE" stroke-width="1.5"/>
  <g clip-path="url(#ball)">
    <g fill="none" stroke="#FFFFFF" stroke-opacity="0.8" stroke-width="1">
      <ellipse cx="16" cy="16" rx="13" ry="5"/>
      <g transform="translate($1 0)">
        <ellipse cx="-13" cy="16" rx="4" ry="13"/>
        <ellipse cx="0" cy="16" rx="4" ry="13"/>
        <ellipse cx="13" cy="16" rx="4" ry="13"/>
        <ellipse cx="26" cy="16" rx="4" ry="13"/>
      </g>
    </g>
    <g transform="translate($1 0)" fill="#5DBB4A" opacity="0.9">
      <path d="M -17 9 q 4 -3 8 0 q 2 4 -2 7 q -4 1 -6 -3 z"/>
      <path d="M -4 18 q 3 -2 6 1 q 1 4 -3 6 q -3 -2 -3 -7 z"/>
      <path d="M 9 9 q 4 -3 8 0 q 2 4 -2 7 q -4 1 -6 -3 z"/>
      <path d="M 22 18 q 3 -2 6 1 q 1 4 -3 6 q -3 -2 -3 -7 z"/>
    </g>
  </g>
  <ellipse cx="11" cy="9" rx="5" ry="2.5" fill="#FFFFFF" opacity="0.35"/>
</svg>
EOF
}

frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
for i in $(seq 0 7); do
  globe_frame "$(awk "BEGIN { printf \"%.3f\", $i * 13 / 8 }")" > "$frames/globe.svg"
  rsvg-convert "$frames/globe.svg" -o "$frames/frame$i.png"
done
convert -delay 12 -loop 0 -dispose background "$frames"/frame?.png homepage.gif
