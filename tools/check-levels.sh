#!/usr/bin/env bash
# Proves every level of assets/levels: its layout loads, its reference solution
# (assets/levels/solutions/levelN.json) wins with the stars recorded in it under every
# seed of CHECK_SEEDS (default "1 2 3": a win that needs one lucky seed is no solution),
# and a short line drawn far from every dog loses (the level needs its line), on every
# screen size of CHECK_SIZES (default "1080x1920 1080x2400 1536x2048": the reference
# screen, a tall phone and a tablet; the level must play the same on each).
#
#   tools/check-levels.sh [path/to/quellbrook] [level numbers...]
#
# A solution file is an input script with a few fields of its own beside "events":
#   "stars"  (required) the stars the solution earns
#   "probe"  (optional) the points of the short far-away stroke; default: top left corner
#   "frames" (optional) frames to run for both checks; default 960 (16 s)
# One line per level, then "N passed, M failed"; exits 1 when any level fails.
set -uo pipefail

read -r -a seeds <<<"${CHECK_SEEDS:-1 2 3}"
[ ${#seeds[@]} -gt 0 ] || { echo "check-levels: CHECK_SEEDS names no seed" >&2; exit 2; }
read -r -a sizes <<<"${CHECK_SIZES:-1080x1920 1080x2400 1536x2048}"
[ ${#sizes[@]} -gt 0 ] || { echo "check-levels: CHECK_SIZES names no size" >&2; exit 2; }
for size in "${sizes[@]}"; do
  [[ "$size" =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || {
    echo "check-levels: CHECK_SIZES: expected WxH in pixels, got '$size'" >&2
    exit 2
  }
done

root="$(cd "$(dirname "$0")/.." && pwd)"
game="${1:-$root/build/quellbrook}"
shift || true
levels="$root/assets/levels"
solutions="$levels/solutions"

if [ ! -x "$game" ]; then
  echo "check-levels: no game executable at $game" >&2
  exit 2
fi
command -v jq >/dev/null || { echo "check-levels: needs jq (Debian package jq)" >&2; exit 2; }

numbers=("$@")
if [ ${#numbers[@]} -eq 0 ]; then
  n=1
  while [ -f "$levels/level$n.json" ]; do
    numbers+=("$n")
    n=$((n + 1))
  done
fi
if [ ${#numbers[@]} -eq 0 ]; then
  echo "check-levels: no level files in $levels" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

default_probe='[[-3.0,3.2],[-2.8,3.2],[-2.6,3.2],[-2.4,3.2]]'

# Writes the jobs: "<level> <kind> <input file> <frames> <seed> <size>" per line; on each
# size the solution runs once per seed (kinds solution1@WxH, ...), the probe with the
# first seed.
: >"$work/jobs"
for n in "${numbers[@]}"; do
  sol="$solutions/level$n.json"
  [ -f "$sol" ] || continue
  jq -e '.events and (.stars | type == "number")' "$sol" >/dev/null 2>&1 || continue
  frames="$(jq -r '.frames // 960' "$sol")"
  jq --argjson fallback "$default_probe" \
    '{events: [{frame: 12, stroke: (.probe // $fallback), step: 2}]}' "$sol" >"$work/probe$n.json"
  for size in "${sizes[@]}"; do
    for seed in "${seeds[@]}"; do
      echo "$n solution$seed@$size $sol $frames $seed $size" >>"$work/jobs"
    done
    echo "$n probe@$size $work/probe$n.json $frames ${seeds[0]} $size" >>"$work/jobs"
  done
done

run_job() {
  local n="$1" kind="$2" input="$3" frames="$4" seed="$5" size="$6"
  SDL_AUDIODRIVER=dummy "$GAME" --headless --size "$size" --level "$n" --seed "$seed" \
    --input "$input" --frames "$frames" \
    --report "$WORK/$kind.$n.report" >"$WORK/$kind.$n.out" 2>&1
  echo $? >"$WORK/$kind.$n.code"
}
export -f run_job
export GAME="$game" WORK="$work"
jobs="$(nproc 2>/dev/null || echo 4)"
[ "$jobs" -gt 8 ] && jobs=8
xargs -P "$jobs" -L 1 bash -c 'run_job "$@"' _ <"$work/jobs"

# One check of a report: prints nothing when it holds, else why not.
verdict() {
  local kind="$1" n="$2" want="$3" stars="$4"
  local report="$work/$kind.$n.report" code
  code="$(cat "$work/$kind.$n.code" 2>/dev/null || echo 9)"
  if [ "$code" != 0 ] || [ ! -s "$report" ]; then
    echo "$kind run exited with $code: $(tail -n 1 "$work/$kind.$n.out" 2>/dev/null)"
    return
  fi
  local error outcome got
  error="$(jq -r '.levelError // ""' "$report")"
  outcome="$(jq -r '.outcome // "none"' "$report")"
  got="$(jq -r '.stars // 0' "$report")"
  if [ -n "$error" ]; then
    echo "layout: $error"
  elif [ "$outcome" != "$want" ]; then
    echo "$kind: expected a $want, got $outcome"
  elif [ -n "$stars" ] && [ "$got" != "$stars" ]; then
    echo "$kind: expected $stars stars, got $got"
  fi
}

passed=0
failed=0
for n in "${numbers[@]}"; do
  sol="$solutions/level$n.json"
  problems=()
  if [ ! -f "$levels/level$n.json" ]; then
    problems+=("no level file")
  elif [ ! -f "$sol" ]; then
    problems+=("no reference solution $sol")
  elif ! jq -e '.events and (.stars | type == "number")' "$sol" >/dev/null 2>&1; then
    problems+=("solution: expected an input script with \"events\" and a number \"stars\"")
  else
    stars="$(jq -r '.stars' "$sol")"
    for size in "${sizes[@]}"; do
      for seed in "${seeds[@]}"; do
        why="$(verdict "solution$seed@$size" "$n" win "$stars")"
        [ -n "$why" ] && problems+=("$size seed $seed: $why")
      done
      why="$(verdict "probe@$size" "$n" loss "")"
      [ -n "$why" ] && problems+=("$size: $why")
    done
  fi
  if [ ${#problems[@]} -eq 0 ]; then
    echo "level $n: ok (solution wins with $stars stars under seeds ${seeds[*]} on ${sizes[*]}, a far line loses)"
    passed=$((passed + 1))
  else
    echo "level $n: FAILED: $(IFS=';'; echo "${problems[*]}")"
    failed=$((failed + 1))
  fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
