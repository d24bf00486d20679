#!/usr/bin/env bash
# Installs what is missing, builds the game and its data, and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVU_BUILD_TESTS=OFF >/dev/null
cmake --build "$top/build" -j"$(nproc)"
cd "$top/build"
exec ./critterden
