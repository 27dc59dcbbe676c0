#!/usr/bin/env bash
# Renders the 32 x 32 window and menu icon of 16 colours from the hand-drawn SVG
# beside this script. Run once when the drawing changes and commit both files;
# neither the build nor the tests run it.
# Needs rsvg-convert (Debian librsvg2-bin) and ImageMagick 6 (Debian imagemagick).
set -euo pipefail
cd "$(dirname "$0")"

name=io.github.fenquar.Fenquar
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Fifteen opaque colours and transparency: the seven colours of the drawing
# (bezel, face, green, red, tick, amber, hub dot), then halfway and quarter
# blends for the anti-aliased edges between them.
palette=(
    '#263238' '#eceff1' '#43a047' '#e53935' '#37474f' '#ffca28' '#b0bec5'
    '#899094' '#bac0c3' '#586166' '#98c89c' '#e89493' '#929ba0' '#927e30' '#863636'
)
swatches=()
for colour in "${palette[@]}"; do
    swatches+=("xc:$colour")
done
convert-im6.q16 "${swatches[@]}" +append "$work/palette.png"

rsvg-convert --width 32 --height 32 "$name.svg" --output "$work/full.png"
# Each pixel takes the nearest palette colour, without dithering; the edge of
# the dial becomes either opaque or transparent. No metadata, so the file stays
# the same from one rendering to the next.
convert-im6.q16 "$work/full.png" -alpha off -dither None -remap "$work/palette.png" \
    \( "$work/full.png" -alpha extract -threshold 50% \) \
    -compose CopyOpacity -composite -strip \
    -define png:exclude-chunks=date,time -define png:bit-depth=4 PNG8:"$name.png"
