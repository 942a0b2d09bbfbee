#!/usr/bin/env bash
# Draws the program's icon: a written page held shut by a padlock. The 32, 48 and 256 pixel
# images are rendered from resources/icons/kestrove.svg; the 16 pixel one is drawn pixel by pixel,
# because the scaled-down picture turns to mush at that size. The two small images keep to 16
# colours, as classic window icons do. Needs ImageMagick; run it after changing the picture and
# commit the PNGs (the build does not run it).
set -euo pipefail
cd "$(dirname "$0")/../resources/icons"

convert -size 16x16 xc:none +antialias \
  -fill '#ffffff' -stroke '#404040' -draw 'polygon 1,0 9,0 12,3 12,15 1,15' \
  -fill '#c0c0c0' -draw 'polygon 9,0 9,3 12,3' -stroke none \
  -fill '#000080' -draw 'rectangle 3,5 10,5' -draw 'rectangle 3,7 6,7' \
  -draw 'rectangle 3,9 5,9' -draw 'rectangle 3,11 5,11' -draw 'rectangle 3,13 5,13' \
  -fill none -stroke '#707070' -draw 'roundrectangle 9,6 13,12 2,2' \
  -fill '#e8b000' -stroke '#805000' -draw 'rectangle 7,9 15,15' -stroke none \
  -fill '#402000' -draw 'rectangle 11,11 11,13' \
  +dither -colors 16 -strip PNG32:kestrove-16.png

# The SVG is drawn on a 32 pixel grid; ImageMagick renders it at 96 dots per inch.
for size in 32 48 256; do
  reduce=()
  [ "$size" -le 32 ] && reduce=(+dither -colors 16)
  convert -background none -density $((96 * size / 32)) kestrove.svg "${reduce[@]}" -strip \
    PNG32:kestrove-$size.png
done
