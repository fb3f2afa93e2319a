#!/usr/bin/env bash
# Writes packaging/quellbrook.svg, the desktop icon: the first dog skin's portrait on a
# rounded sky-blue tile. Run it again after the portrait changes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
portrait="$root/assets/sprites/dog/skin1/portrait.svg"
out="$root/packaging/quellbrook.svg"
viewbox="$(sed -n 's/.*<svg[^>]*viewBox="\([^"]*\)".*/\1/p' "$portrait" | head -1)"
{
  echo '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
  echo '<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
  echo '<stop offset="0" stop-color="#8FD3FF"/><stop offset="1" stop-color="#D8F1FF"/>'
  echo '</linearGradient></defs>'
  echo '<rect x="8" y="8" width="240" height="240" rx="52" fill="url(#sky)"/>'
  echo '<rect x="8" y="196" width="240" height="52" rx="26" fill="#7CC36A"/>'
  echo "<svg x=\"36\" y=\"30\" width=\"184\" height=\"214\" viewBox=\"$viewbox\">"
  # The portrait's own content, without its outer svg element.
  sed -e '1s/^<svg[^>]*>//' -e 's#</svg>[[:space:]]*$##' "$portrait"
  echo '</svg>'
  echo '</svg>'
} >"$out"
echo "wrote $out"
