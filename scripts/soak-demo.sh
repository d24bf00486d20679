#!/usr/bin/env bash
# The attract mode's soak: builds the soak driver in the plain build (build/, configured as
# scripts/test.sh configures it) and runs the whole program under xvfb-run with the real renderer,
# in real time, its frames paced by the game's own frame timer, for the given minutes (default 60).
# It prints a line of figures each minute and its verdict at the end; the exit status is the
# verdict's.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-60}
cmake -S "$top" -B "$top/build" -DTOVU_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DTOVU_BUILD_TESTS=ON -DTOVU_SANITIZE=OFF -DTOVU_FUZZ=OFF >/dev/null
cmake --build "$top/build" -j"${TOVU_JOBS:-2}" --target demo_soak tovu_data
export SDL_AUDIODRIVER=dummy
cd "$top/build"
xvfb-run -a -s "-screen 0 1024x768x24 -noreset" ./tests/demo_soak "$minutes"
