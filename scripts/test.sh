#!/usr/bin/env bash
# Installs what is missing, builds everything twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test headless. Exits non-zero when anything fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
jobs=$(nproc)

export SDL_AUDIODRIVER=dummy
export TOVU_NONINTERACTIVE=1

run_suite() {
  local dir=$1; shift
  cmake -S "$top" -B "$dir" -DTOVU_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && xvfb-run -a -s "-screen 0 1024x768x24" \
      ctest --output-on-failure -j"$jobs" --timeout 300)
}

echo "== plain build"
run_suite "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== sanitizer build"
run_suite "$top/build-asan" -DCMAKE_BUILD_TYPE=Debug -DTOVU_SANITIZE=ON
