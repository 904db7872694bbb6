#!/usr/bin/env bash
# Builds the libFuzzer targets in build/fuzz (clang, ASan, UBSan) and runs them.
#
#   scripts/fuzz.sh                 every target for 10 minutes, 3 processes each, in parallel
#   scripts/fuzz.sh --ci            every target for 30 s on its seeds and regression inputs
#   scripts/fuzz.sh --time 60 --jobs 2 nrbf script
#   scripts/fuzz.sh --build-only
#
# Targets: nrbf (board files), config (cipher and configuration reader), script (scripted play),
# server (the server's request handlers), catalog (the translation catalogs).
# New inputs the fuzzer keeps go to build/fuzz/corpus/<target> and are reused next time;
# a crash, leak, timeout or over-large allocation leaves its input in build/fuzz/artifacts/<target>.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

ci=0
build_only=0
seconds=600
jobs=3
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --ci) ci=1; seconds=30; jobs=1 ;;
    --build-only) build_only=1 ;;
    --time) seconds=$2; shift ;;
    --jobs) jobs=$2; shift ;;
    -h|--help) sed -n 2,12p "$0"; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1") ;;
  esac
  shift
done
[ ${#targets[@]} -gt 0 ] || targets=(nrbf config script server catalog)

out=$root/build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$out" -G Ninja \
  -DWP_BUILD_FUZZ=ON -DWP_BUILD_TESTS=OFF -DWP_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >/dev/null
cmake --build "$out" -j "${WP_FUZZ_BUILD_JOBS:-8}" --target "${targets[@]/#/fuzz_}"
[ $build_only -eq 0 ] || exit 0

# Seed files per target: fixtures of the owning folder (regression inputs included) and our own seeds.
seeds_of() {
  case "$1" in
    nrbf) ls tests/fixtures/persistence/*.nrbf ;;
    config) ls assets/GameInfo assets/*.json tests/fixtures/ads/* ;;
    script) ls tests/fixtures/engine/*.script 2>/dev/null || true ;;
    server) ls tests/fixtures/server/* 2>/dev/null || true ;;
    catalog)
      # The shipped translations, compiled as the build compiles them.
      mkdir -p "$out/catalog-seeds"
      for po in po/*.po; do msgfmt -o "$out/catalog-seeds/$(basename "$po" .po).mo" "$po"; done
      ls "$out"/catalog-seeds/*.mo ;;
  esac
  ls fuzz/seeds/"$1"/* 2>/dev/null || true
}

# Per target: longest input, biggest single allocation and whole-process memory (MB).
# The board reader is held tighter still by its own budget check.
flags_of() {
  case "$1" in
    nrbf) echo "-max_len=16384 -malloc_limit_mb=16 -rss_limit_mb=512 -use_value_profile=1" ;;
    config) echo "-max_len=16384 -malloc_limit_mb=64 -rss_limit_mb=1024" ;;
    script) echo "-max_len=4096 -malloc_limit_mb=64 -rss_limit_mb=1024" ;;
    server) echo "-max_len=8192 -malloc_limit_mb=64 -rss_limit_mb=1024" ;;
    catalog) echo "-max_len=16384 -malloc_limit_mb=64 -rss_limit_mb=1024" ;;
  esac
}

run_target() {
  local t=$1 corpus seeds artifacts log
  seeds=$out/seeds/$t
  artifacts=$out/artifacts/$t
  log=$out/logs/$t.log
  rm -rf "$seeds"
  mkdir -p "$seeds" "$artifacts" "$out/logs"
  seeds_of "$t" | while read -r f; do cp "$f" "$seeds/"; done
  if [ $ci -eq 1 ]; then
    corpus=$(mktemp -d "$out/ci-corpus-$t.XXXX")
  else
    corpus=$out/corpus/$t
    mkdir -p "$corpus"
  fi
  local dict=()
  [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
  local parallel=()
  [ "$jobs" -gt 1 ] && parallel=(-fork="$jobs")
  local rc=0
  # shellcheck disable=SC2046
  "$out/fuzz/fuzz_$t" $(flags_of "$t") "${dict[@]}" "${parallel[@]}" \
    -timeout=10 -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" "$seeds" >"$log" 2>&1 || rc=$?
  [ $ci -eq 1 ] && rm -rf "$corpus"
  return $rc
}

echo "fuzzing ${targets[*]} for ${seconds}s each (${jobs} process(es) per target); logs in build/fuzz/logs"
start=$(date +%s)
declare -A pids
for t in "${targets[@]}"; do
  run_target "$t" &
  pids[$t]=$!
done
failed=0
for t in "${targets[@]}"; do
  if wait "${pids[$t]}"; then
    status=ok
  else
    status=FAILED
    failed=1
  fi
  summary=$(grep -E '^#[0-9]+.*(DONE|cov:)' "$out/logs/$t.log" | tail -1 || true)
  runs=$(grep -E 'stat::number_of_executed_units|Done [0-9]+ runs' "$out/logs/$t.log" | tail -1 || true)
  echo "$t: $status  ${summary}  ${runs}"
  [ $status = ok ] || tail -40 "$out/logs/$t.log"
done
echo "took $(($(date +%s) - start))s"
exit $failed
