#!/usr/bin/env bash
# Takes the pictures in docs/screenshots, one folder per section, headless and at phone
# size, so they can be made again after any change:
#
#   tools/screenshots.sh [path/to/quellbrook] [section...]
#
# Sections (all of them when none is named):
#   map2   every level of map 2 (11-20) before the attack, and during it with the
#          level's reference solution drawn
# Add a section as a function named section_<name> that writes into "$out/<name>".
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
game="${1:-$root/build/quellbrook}"
shift || true
out="$root/docs/screenshots"
size="540x960"

if [ ! -x "$game" ]; then
  echo "screenshots: no game executable at $game" >&2
  exit 2
fi

# One picture: shot <file> <frames> <level> [input]
shot() {
  local file="$1" frames="$2" level="$3" input="${4:-}"
  local args=(--headless --level "$level" --frames "$frames" --size "$size" --screenshot "$file")
  [ -n "$input" ] && args+=(--input "$input")
  SDL_AUDIODRIVER=dummy "$game" "${args[@]}" >/dev/null
}

section_map2() {
  local dir="$out/map2"
  mkdir -p "$dir"
  for n in $(seq 11 20); do
    shot "$dir/level${n}_start.png" 30 "$n"
    shot "$dir/level${n}_attack.png" 240 "$n" "$root/assets/levels/solutions/level$n.json"
  done
}

sections=("$@")
[ ${#sections[@]} -eq 0 ] && sections=(map2)
for s in "${sections[@]}"; do
  if ! declare -F "section_$s" >/dev/null; then
    echo "screenshots: no section '$s'" >&2
    exit 2
  fi
  "section_$s"
  echo "screenshots: $s done"
done
