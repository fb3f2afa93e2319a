#!/usr/bin/env bash
# One command for players: installs what is missing, builds and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec build/quellbrook "$@"
