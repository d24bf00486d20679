#!/usr/bin/env bash
# Installs what is missing, builds the game and its data, and starts it. The game has a build
# folder of its own (build-play/), so that switching between playing and testing rebuilds
# nothing and leaves the tests' settings alone.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build-play" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVU_BUILD_TESTS=OFF \
  -DTOVU_SANITIZE=OFF -DTOVU_FUZZ=OFF >/dev/null
cmake --build "$top/build-play" -j"$(nproc)"
cd "$top/build-play"
exec ./critterden
