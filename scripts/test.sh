#!/usr/bin/env bash
# Installs what is missing and checks everything headless; exits non-zero when anything fails.
#   build/       plain build: every test through CTest (one test a process), then each test
#                program whole, so that no test depends on running alone;
#   build-asan/  with AddressSanitizer and UndefinedBehaviorSanitizer: every test through CTest;
#   build-fuzz/  clang, every object built for libFuzzer: each fuzz target runs for
#                TOVU_FUZZ_SECONDS (20) from the data files its "// Seeds:" line names.
# Every option a build relies on is set here, whatever an earlier configure left in its cache.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
jobs=$(nproc)
fuzz_seconds=${TOVU_FUZZ_SECONDS:-20}

export SDL_AUDIODRIVER=dummy
export TOVU_NONINTERACTIVE=1

# One X server for a whole stage. Without -noreset it restarts whenever its last client leaves
# and refuses the next window meanwhile, which sends SDL to its windowless driver.
headless() { xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$@"; }

build() {
  local dir=$1
  shift
  cmake -S "$top" -B "$dir" -DTOVU_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

# CTest's result lines without the padding to the longest name: status, time, name.
short_lines() {
  sed -u -E '/^ *Start +[0-9]+: /d
s/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: ([^ ]+) \.* *(.*[^ ]) +([0-9.]+ sec)$/\2 \3  \1/'
}

run_ctest() {
  (cd "$1" && headless ctest --output-on-failure --no-tests=error -j"$jobs" --timeout 300) | short_lines
}

# Each test program once, all its tests in one process, from the folder CTest runs them in.
run_whole() {
  headless bash -s "$1" <<'EOF'
cd "$1"
failed=0
for program in $(find tests -maxdepth 1 -type f -name 'test_*' -perm -u+x | sort); do
  if output=$("$program" --gtest_brief=1 2>&1); then
    echo "Passed whole  $program"
  else
    echo "***Failed whole  $program"
    echo "$output"
    failed=1
  fi
done
exit $failed
EOF
}

# Each fuzz target for a fixed time from a fresh corpus; fails on the first crash, leak or hang.
run_fuzz() {
  local dir=$1 failed=0 source
  # From the sources, so that a target left in the tree by a removed source does not run.
  for source in "$top"/tests/fuzz/*Fuzz.cpp; do
    local name target runs pattern
    local -a seeds
    name=fuzz_$(basename "$source" .cpp)
    target="$dir/fuzz/$name"
    runs="$dir/fuzz-runs/${name#fuzz_}"
    rm -rf "$runs"
    mkdir -p "$runs/corpus" "$runs/seeds"
    # A name pattern matches the built data files; one with a folder ("gui/*") the source data.
    read -ra seeds <<<"$(sed -n 's|^// Seeds: ||p' "$source")"
    for pattern in "${seeds[@]}"; do
      if [[ $pattern == */* ]]; then
        find "$top/data" -type f -path "$top/data/$pattern" -exec cp {} "$runs/seeds/" \;
      else
        find "$dir/data" -maxdepth 1 -type f -name "$pattern" -exec cp {} "$runs/seeds/" \;
      fi
    done
    # The engine's console lines go to stdout, which the fuzzer closes; its own go to stderr.
    if "$target" -max_total_time="$fuzz_seconds" -timeout=10 -close_fd_mask=1 \
        -artifact_prefix="$runs/" "$runs/corpus" "$runs/seeds" >"$runs/log" 2>&1; then
      echo "Passed fuzz  $name ($(find "$runs/seeds" -type f | wc -l) seeds): $(grep -E '^#[0-9]+[[:space:]]+DONE' "$runs/log" | tail -1)"
    else
      echo "***Failed fuzz  $name (log: $runs/log)"
      tail -n 60 "$runs/log"
      failed=1
    fi
  done
  return $failed
}

echo "== plain build"
build "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVU_BUILD_TESTS=ON -DTOVU_SANITIZE=OFF \
  -DTOVU_FUZZ=OFF
run_ctest "$top/build"
echo "== each test program whole"
run_whole "$top/build"
echo "== sanitizer build"
build "$top/build-asan" -DCMAKE_BUILD_TYPE=Debug -DTOVU_BUILD_TESTS=ON -DTOVU_SANITIZE=ON \
  -DTOVU_FUZZ=OFF
run_ctest "$top/build-asan"
echo "== fuzz build (clang)"
build "$top/build-fuzz" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVU_BUILD_TESTS=OFF -DTOVU_SANITIZE=OFF -DTOVU_FUZZ=ON
echo "== fuzz runs, ${fuzz_seconds} s each"
run_fuzz "$top/build-fuzz"
