#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and UBSan, and runs
# each for a given time, a few at once. Inputs that crash are kept in
# build-fuzz/crashes/<target>/; the corpus grows in build-fuzz/corpus/<target>/ and is
# kept between runs. The seeds are real files of the repository (see seeds_of below).
#
#   tools/fuzz.sh [SECONDS] [TARGET...]     SECONDS per target, default 60; all targets
#   QB_FUZZ_JOBS=N                          targets running at once, default 4
#
# Prints one line per target (executions, corpus size, crashes); exits 1 on any crash.
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
jobs="${QB_FUZZ_JOBS:-4}"
out="$root/build-fuzz"

command -v clang++ >/dev/null || { echo "fuzz: needs clang (Debian package clang)" >&2; exit 2; }

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in "$root"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

flags="-fsanitize=address,undefined -fsanitize=fuzzer-no-link -fno-sanitize-recover=undefined"
# The function check trips clang 14 on coroutines with coverage ("cannot represent a
# difference across sections"); the others stay.
flags="$flags -fno-sanitize=function -fno-omit-frame-pointer"
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DQB_FUZZ=ON -DCMAKE_CXX_FLAGS="$flags" >/dev/null || exit 2
cmake --build "$out" -j"$jobs" --target "${targets[@]}" >"$out/build.log" 2>&1 || {
  tail -n 30 "$out/build.log" >&2
  exit 2
}

# Real files each target starts from.
seeds_of() {
  case "$1" in
    fuzz_level_file) echo "$root/assets/levels" ;;
    fuzz_object_loader) echo "$root/assets/templates $root/assets/scenes" ;;
    fuzz_input_script) echo "$root/assets/levels/solutions $root/fuzz/corpus/input_script" ;;
    fuzz_remote_config) echo "$root/assets/settings" ;;
    *) echo "$root/fuzz/corpus/${1#fuzz_}" ;;
  esac
}

run_one() {
  local name="$1" seeds
  seeds="$(seeds_of "$name")"
  mkdir -p "$out/corpus/$name" "$out/crashes/$name" "$out/logs"
  # shellcheck disable=SC2086
  "$out/$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$out/crashes/$name/" \
    "$out/corpus/$name" $seeds >"$out/logs/$name.log" 2>&1
}
export -f run_one seeds_of
export out seconds root
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

failed=0
for name in "${targets[@]}"; do
  log="$out/logs/$name.log"
  execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  crashes="$(find "$out/crashes/$name" -type f | wc -l)"
  corpus="$(find "$out/corpus/$name" -type f | wc -l)"
  echo "$name: ${execs:-?} executions in ${seconds} s, corpus $corpus, crashes $crashes"
  if [ "$crashes" -gt 0 ] || [ -z "$execs" ]; then
    failed=1
    grep -m 3 -E "ERROR|runtime error|SUMMARY" "$log" | sed 's/^/    /'
  fi
done
exit "$failed"
