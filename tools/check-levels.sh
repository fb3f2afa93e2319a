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
# The runs go CHECK_JOBS at a time (default: one per core); the lines come out in level
# order whatever order the runs end in.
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

# Reads each solution once: "<frames> <stars>" into $work/meta<N> and its probe script into
# $work/probe<N>.json; a file that is no solution gets no meta. Then writes the jobs,
# "<level> <kind> <input file> <frames> <seed> <size>" per line; on each size the
# solution runs once per seed (kinds solution1@WxH, ...), the probe with the first seed.
: >"$work/jobs"
for n in "${numbers[@]}"; do
  sol="$solutions/level$n.json"
  [ -f "$sol" ] || continue
  { read -r meta && read -r probe; } < <(jq -rc --argjson fallback "$default_probe" '
      if (.events and (.stars | type == "number")) then
        "\(.frames // 960) \(.stars)",
        {events: [{frame: 12, stroke: (.probe // $fallback), step: 2}]}
      else empty end' "$sol" 2>/dev/null) || continue
  echo "$meta" >"$work/meta$n"
  echo "$probe" >"$work/probe$n.json"
  read -r frames _ <<<"$meta"
  for size in "${sizes[@]}"; do
    for seed in "${seeds[@]}"; do
      echo "$n solution$seed@$size $sol $frames $seed $size" >>"$work/jobs"
    done
    echo "$n probe@$size $work/probe$n.json $frames ${seeds[0]} $size" >>"$work/jobs"
  done
done

# One run, in a worker: the report in $WORK/<kind>.<N>.report, the exit code beside it.
run_job() {
  local n="$1" kind="$2" input="$3" frames="$4" seed="$5" size="$6"
  SDL_AUDIODRIVER=dummy "$GAME" --headless --size "$size" --level "$n" --seed "$seed" \
    --input "$input" --frames "$frames" \
    --report "$WORK/$kind.$n.report" >"$WORK/$kind.$n.out" 2>&1
  echo $? >"$WORK/$kind.$n.code"
}
export -f run_job
export GAME="$game" WORK="$work"
jobs="${CHECK_JOBS:-$(nproc 2>/dev/null || echo 4)}"
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "check-levels: CHECK_JOBS: expected a count, got '$jobs'" >&2; exit 2; }
xargs -P "$jobs" -L 1 bash -c 'run_job "$@"' _ <"$work/jobs"

# What each report says, read by one jq for all of them (starting jq costs more than
# reading a report): "<report>US<level error>US<outcome>US<stars>" per line, the fields
# split by the unit separator, which no field holds (a tab would merge with an empty one).
us=$'\x1f'
fields='[input_filename, ((.levelError // "") | gsub("[\n\u001f]"; " ")), (.outcome // "none"),
         ((.stars // 0) | tostring)] | join("\u001f")'
# The exit code a run left (9 when none).
exit_code() {
  code=9
  [ -f "$work/$1.$2.code" ] && read -r code <"$work/$1.$2.code"
}
reports=()
while read -r n kind _; do
  report="$work/$kind.$n.report"
  exit_code "$kind" "$n"
  [ "$code" = 0 ] && [ -s "$report" ] && reports+=("$report")
done <"$work/jobs"
declare -A said=()
if [ ${#reports[@]} -gt 0 ]; then
  # A report jq cannot read stops it there: then each is read alone.
  if ! jq -r "$fields" "${reports[@]}" >"$work/said" 2>/dev/null; then
    : >"$work/said"
    for report in "${reports[@]}"; do
      jq -r "$fields" "$report" >>"$work/said" 2>/dev/null ||
        echo "$report${us}${us}unreadable${us}0" >>"$work/said"
    done
  fi
  while IFS="$us" read -r report error outcome got; do
    said["$report"]="$error$us$outcome$us$got"
  done <"$work/said"
fi

# One check of a run: sets `why` to nothing when it holds, else to why not.
verdict() {
  local kind="$1" n="$2" want="$3" stars="$4"
  local report="$work/$kind.$n.report" code error outcome got
  exit_code "$kind" "$n"
  why=""
  if [ "$code" != 0 ] || [ -z "${said[$report]+set}" ]; then
    why="$kind run exited with $code: $(tail -n 1 "$work/$kind.$n.out" 2>/dev/null)"
    return
  fi
  IFS="$us" read -r error outcome got <<<"${said[$report]}"
  if [ "$outcome" = unreadable ]; then
    why="$kind: the report is not JSON"
  elif [ -n "$error" ]; then
    why="layout: $error"
  elif [ "$outcome" != "$want" ]; then
    why="$kind: expected a $want, got $outcome"
  elif [ -n "$stars" ] && [ "$got" != "$stars" ]; then
    why="$kind: expected $stars stars, got $got"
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
  elif [ ! -f "$work/meta$n" ]; then
    problems+=("solution: expected an input script with \"events\" and a number \"stars\"")
  else
    read -r _ stars <"$work/meta$n"
    for size in "${sizes[@]}"; do
      for seed in "${seeds[@]}"; do
        verdict "solution$seed@$size" "$n" win "$stars"
        [ -n "$why" ] && problems+=("$size seed $seed: $why")
      done
      verdict "probe@$size" "$n" loss ""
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
