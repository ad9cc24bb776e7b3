#!/usr/bin/env bash
# Renders clavix.svg into the PNG sizes that are installed beside it and built into the
# viewer. Run after changing the SVG (needs rsvg-convert, package librsvg2-bin) and commit the
# PNGs: building them needs no SVG renderer that way.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" clavix.svg --output "clavix-$size.png"
done
