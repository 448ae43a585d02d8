#!/usr/bin/env bash
# Renders the application icon's PNG sizes from data/quarloview.svg into data/icons/ (checked in, so the
# build needs no SVG renderer). Run after changing the SVG; needs rsvg-convert (package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../data"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" quarloview.svg -o "icons/quarloview-$size.png"
done
