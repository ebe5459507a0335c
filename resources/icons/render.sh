#!/bin/sh
# Renders the PNG images of the two icons from their SVG drawings (needs rsvg-convert, librsvg2-bin).
set -eu
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" kelvara.svg -o "kelvara-$size.png"
done
for size in 16 32; do
  rsvg-convert -w "$size" -h "$size" kelvara-document.svg -o "kelvara-document-$size.png"
done
