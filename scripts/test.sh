#!/usr/bin/env bash
# Installs what is missing and checks everything headless; exits non-zero when anything fails.
#   build/       gcc, optimised: every test through CTest, one test a process, so that no test
#                depends on another having run before it in the same process;
#   build-asan/  clang with AddressSanitizer and UndefinedBehaviorSanitizer, the engine and the
#                game also built for libFuzzer: each test program whole, its tests in a shuffled
#                order (the seed is printed), then each fuzz target for TOVU_FUZZ_SECONDS (20)
#                from the data files its "// Seeds:" line names, linked from the same objects.
# Between the two, the Debian packages are built from the checkout in a fresh Debian 12 root,
# checked, and installed, served and played in another (tests/packaging/check_packages.sh, as
# root: it makes the chroots).
# After the CTest stage, the attract mode's soak runs in real time for TOVU_SOAK_MINUTES (1).
# Every option a build relies on is set here, whatever an earlier configure left in its cache.
# The stages' wall times are printed at the end.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
jobs=$(nproc)
fuzz_seconds=${TOVU_FUZZ_SECONDS:-20}
soak_minutes=${TOVU_SOAK_MINUTES:-1}

export SDL_AUDIODRIVER=dummy
export TOVU_NONINTERACTIVE=1

# One X server for a whole stage. Without -noreset it restarts whenever its last client leaves
# and refuses the next window meanwhile, which sends SDL to its windowless driver.
headless() { xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$@"; }

# Line tables only in the optimised trees: a failure's trace still names file and line, and the
# compiles and links take about half the time they take with full debug information.
optimised=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")

build() {
  local dir=$1
  shift
  # A tree an older script configured for make is configured again for Ninja.
  if [[ -f $dir/CMakeCache.txt ]] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  cmake -S "$top" -B "$dir" -G Ninja -DTOVU_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

# Each stage's wall time, printed when the script ends, whether it passed or not.
stage_names=()
stage_seconds=()
stage_start=$SECONDS
stage() {
  finish_stage
  stage_names+=("$1")
  stage_start=$SECONDS
  echo "== $1"
}
finish_stage() {
  if ((${#stage_names[@]} > ${#stage_seconds[@]})); then
    stage_seconds+=($((SECONDS - stage_start)))
  fi
}
print_times() {
  finish_stage
  echo "== stage times (wall, $(nproc) cores)"
  local i
  for i in "${!stage_names[@]}"; do
    printf '%6d s  %s\n' "${stage_seconds[$i]}" "${stage_names[$i]}"
  done
  printf '%6d s  in all\n' "$SECONDS"
}
trap print_times EXIT

# CTest's result lines without the padding to the longest name: status, time, name.
short_lines() {
  sed -u -E '/^ *Start +[0-9]+: /d
s/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: ([^ ]+) \.* *(.*[^ ]) +([0-9.]+ sec)$/\2 \3  \1/'
}

run_ctest() {
  (cd "$1" && headless ctest --output-on-failure --no-tests=error -j"$jobs" --timeout 300) | short_lines
}

# Each test program once, all its tests in one process in the order of the seed, from the folder
# CTest runs them in. Programs run side by side as CTest's tests do, the game's and the data's
# first (they hold the long whole-program runs, which would otherwise end the stage alone), the
# serial ones alone afterwards; a program's output is shown only when it fails.
run_whole() {
  headless bash -s "$1" "$jobs" "$2" <<'EOF'
cd "$1"
export shuffle_seed=$3
rm -rf whole-runs
mkdir -p whole-runs
run_one() {
  local log="whole-runs/$(basename "$1").log"
  if timeout 900 "$1" --gtest_brief=1 --gtest_shuffle --gtest_random_seed="$shuffle_seed" >"$log" 2>&1; then
    echo "Passed whole  $1"
  else
    echo "***Failed whole  $1"
    mv "$log" "$log.failed"
  fi
}
export -f run_one
find tests -maxdepth 1 -type f -name 'test_*' -perm -u+x ! -name '*SerialGLTest' | sort |
  awk '/^tests\/test_(game|data)_/ { print; next } { rest[++n] = $0 } END { for (i = 1; i <= n; ++i) print rest[i] }' |
  xargs -P "$2" -I{} bash -c 'run_one {}'
for program in $(find tests -maxdepth 1 -type f -name 'test_*SerialGLTest' -perm -u+x | sort); do
  run_one "$program"
done
failed=0
for log in whole-runs/*.failed; do
  [[ -e $log ]] || continue
  echo "*** output of ${log%.log.failed}:"
  cat "$log"
  failed=1
done
exit $failed
EOF
}

# One fuzz target for a fixed time from a fresh corpus; fails on the first crash, leak or hang.
fuzz_one() {
  local source=$1 dir=$2 name target runs pattern
  local -a seeds
  name=fuzz_$(basename "$source" .cpp)
  target="$dir/fuzz/$name"
  runs="$dir/fuzz-runs/${name#fuzz_}"
  rm -rf "$runs"
  mkdir -p "$runs/corpus" "$runs/seeds"
  # A name pattern matches the built data files; one with a folder ("gui/*") the source data;
  # one under "tests/" the test fixtures, for formats the game ships no file of.
  read -ra seeds <<<"$(sed -n 's|^// Seeds: ||p' "$source")"
  for pattern in "${seeds[@]}"; do
    if [[ $pattern == tests/* ]]; then
      find "$top/tests" -type f -path "$top/$pattern" -exec cp {} "$runs/seeds/" \;
    elif [[ $pattern == */* ]]; then
      find "$top/data" -type f -path "$top/data/$pattern" -exec cp {} "$runs/seeds/" \;
    else
      find "$dir/data" -maxdepth 1 -type f -name "$pattern" -exec cp {} "$runs/seeds/" \;
    fi
  done
  # A target whose seeds all went missing would start from nothing and still pass.
  if [[ -z $(find "$runs/seeds" -type f -print -quit) ]]; then
    echo "***Failed fuzz  $name: no seed file matches its // Seeds: line"
    return 1
  fi
  # The engine's console lines go to stdout, which the fuzzer closes; its own go to stderr. What
  # the engine reports goes to errors.txt in a save folder of the run's own, not the player's.
  mkdir -p "$runs/save"
  if TOVU_SAVE_DIR="$runs/save" "$target" -max_total_time="$fuzz_seconds" -timeout=10 -close_fd_mask=1 \
      -artifact_prefix="$runs/" "$runs/corpus" "$runs/seeds" >"$runs/log" 2>&1; then
    echo "Passed fuzz  $name ($(find "$runs/seeds" -type f | wc -l) seeds): $(grep -E '^#[0-9]+[[:space:]]+DONE' "$runs/log" | tail -1)"
  else
    echo "***Failed fuzz  $name (log: $runs/log)
$(tail -n 60 "$runs/log")"
    return 1
  fi
}

# The targets side by side, each on one core. From the sources, so that a target left in the
# tree by a removed source does not run.
run_fuzz() {
  export top fuzz_seconds
  export -f fuzz_one
  printf '%s\n' "$top"/tests/fuzz/*Fuzz.cpp | xargs -P "$jobs" -I{} bash -c 'fuzz_one "$1" "$2"' _ {} "$1"
}

# The shuffle's seed: TOVU_SHUFFLE_SEED, else one of the commit's, so that a run again on the
# same commit sees the same order (GoogleTest takes 1 to 99999).
shuffle_seed=${TOVU_SHUFFLE_SEED:-}
if [[ -z $shuffle_seed ]]; then
  commit=$(git -C "$top" rev-parse --short=8 HEAD 2>/dev/null || echo 0)
  shuffle_seed=$((16#$commit % 99999 + 1))
fi

stage "plain build (gcc)"
build "$top/build" "${optimised[@]}" -DTOVU_BUILD_TESTS=ON -DTOVU_BUILD_BENCHMARKS=ON \
  -DTOVU_SANITIZE=OFF -DTOVU_FUZZ=OFF
stage "every test through CTest, one a process"
# The online server's tests run on PostgreSQL too, a cluster of this run's own.
pg=$(bash "$top/scripts/postgres-cluster.sh" start)
pg_dir=$(head -1 <<<"$pg")
trap 'bash "$top/scripts/postgres-cluster.sh" stop "$pg_dir"; print_times' EXIT
export TOVU_TEST_POSTGRES_URL=$(tail -1 <<<"$pg")
run_ctest "$top/build"
stage "the attract mode's soak, paced as the game is, ${soak_minutes} min"
(cd "$top/build" && SDL_AUDIODRIVER=dummy headless ./tests/demo_soak "$soak_minutes")
stage "Debian packages: built on a fresh Debian 12, lintian, installed and run on another"
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
"${as_root[@]}" bash "$top/tests/packaging/check_packages.sh" "$top/build"
# The code under test at -O1, as the sanitizers advise; assertions stay on.
stage "sanitizer and fuzzer build (clang)"
build "$top/build-asan" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" -DTOVU_BUILD_TESTS=ON -DTOVU_BUILD_BENCHMARKS=OFF \
  -DTOVU_SANITIZE=ON -DTOVU_FUZZ=ON
stage "each test program whole, sanitized, shuffled with seed $shuffle_seed (TOVU_SHUFFLE_SEED)"
run_whole "$top/build-asan" "$shuffle_seed"
stage "fuzz runs, ${fuzz_seconds} s each"
run_fuzz "$top/build-asan"
