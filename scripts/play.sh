#!/usr/bin/env bash
# Installs what the game needs and is missing (no test tool, no server, no service), builds the
# game and its data, and starts it. The game has a build folder of its own (build-play/), so
# that switching between playing and testing rebuilds nothing and leaves the tests' settings
# alone; it leaves out the online server, which a player does not run.
#
# A second start with nothing changed goes straight to the build check and the game: the package
# check is skipped while the set-up script is unchanged since its last success, and CMake is
# configured only when build-play/ has not been configured for Ninja yet (the build itself runs
# CMake again when a CMake file changes).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-play
setup_stamp=$build/.setup-done

if [[ ! -f $setup_stamp || $top/scripts/setup.sh -nt $setup_stamp ]]; then
  bash "$top/scripts/setup.sh" play
  mkdir -p "$build"
  touch "$setup_stamp"
fi

if [[ ! -f $build/build.ninja ]] || ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$build/CMakeCache.txt" 2>/dev/null; then
  # A folder an older script configured for make is configured again for Ninja.
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
  echo "Configuring the game's build in $build (the first build takes a few minutes)..."
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVU_BUILD_TESTS=OFF \
    -DTOVU_BUILD_SERVER=OFF -DTOVU_SANITIZE=OFF -DTOVU_FUZZ=OFF
fi
# Ninja prints its progress on one line while it builds and nothing when all is up to date.
cmake --build "$build" -j"$(nproc)"
cd "$build"
exec ./critterden
