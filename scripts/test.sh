#!/usr/bin/env bash
# One command for developers and CI: installs what is missing, builds with warnings as
# errors and runs every test, then the level checker; then the tests again built with
# AddressSanitizer and UBSan, and the code compiled with clang and libc++.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DQB_WERROR=ON
export SDL_AUDIODRIVER=dummy
ctest --test-dir build --output-on-failure -j"$(nproc)"
if [ -x tools/check-levels.sh ]; then
  tools/check-levels.sh build/quellbrook
fi

# QB_QUICK_TEST=1 stops here, for quick loops; CI runs everything below.
[ "${QB_QUICK_TEST:-0}" = 1 ] && exit 0

# The same tests built with AddressSanitizer and UBSan: a memory fault or undefined
# behaviour anywhere they reach fails the run.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQB_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  >/dev/null
cmake --build build-sanitize -j"$(nproc)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)"

# Every source of the engine and the game compiled with clang and libc++, the compiler
# and standard library of the Android toolchain. Debian's C++ libraries (GoogleTest,
# Clipper) are built for libstdc++, so this build makes the libraries and links nothing.
# No optimisation: it only has to compile.
cmake -S . -B build-libcxx -DCMAKE_BUILD_TYPE=CompileCheck -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DQB_WERROR=ON -DQB_BENCHMARKS=OFF >/dev/null
cmake --build build-libcxx -j"$(nproc)" --target game
