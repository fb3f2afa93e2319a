#!/usr/bin/env bash
# One command for developers and CI: installs what is missing, builds with warnings as
# errors and runs every test, then the level checker.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DQB_WERROR=ON
export SDL_AUDIODRIVER=dummy
ctest --test-dir build --output-on-failure -j"$(nproc)"
if [ -x tools/check-levels.sh ]; then
  tools/check-levels.sh build/quellbrook
fi
