#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz and runs them.
#   scripts/fuzz.sh --runs N [target...]   N executions of each target in all
#   scripts/fuzz.sh --time S [target...]   each target for S seconds
# Targets: scene picture script store (all when none is named). Each target
# runs in FUZZ_WORKERS processes (default 3) sharing one corpus in
# build-fuzz/fuzz/found/<target>, seeded from fuzz/corpus and
# fuzz/regressions. An input that breaks a target lands in
# build-fuzz/fuzz/<target>-crash-* (or leak-*, timeout-*); the logs are in
# build-fuzz/fuzz/logs.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

usage() { echo "usage: $0 --runs N | --time S [scene|picture|script|store ...]" >&2; exit 2; }
[ $# -ge 2 ] || usage
mode="$1" amount="$2"
shift 2
case "$mode" in --runs | --time) ;; *) usage ;; esac
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene picture script store)
workers="${FUZZ_WORKERS:-3}"

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFROCK_FUZZ=ON \
  -DFROCK_WERROR=ON -DFROCK_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

out=build-fuzz/fuzz
mkdir -p "$out/logs"
export SDL_AUDIODRIVER=dummy UBSAN_OPTIONS=print_stacktrace=1
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$out/found/$t" "$out/logs/$t"
  if [ "$mode" = --runs ]; then
    limit=(-runs=$(((amount + workers - 1) / workers)))
  else
    limit=(-max_total_time="$amount")
  fi
  dirs=("$out/found/$t" "fuzz/corpus/$t")
  [ -d "fuzz/regressions/$t" ] && dirs+=("fuzz/regressions/$t")
  # Each job writes its own fuzz-<job>.log in the folder it runs in.
  (cd "$out/logs/$t" && exec ../../fuzz_"$t" -jobs="$workers" -workers="$workers" "${limit[@]}" \
    -timeout=20 -rss_limit_mb=2048 -artifact_prefix="../../$t-" \
    "${dirs[@]/#/$root/}" >run.log 2>&1) &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "fuzz_${targets[$i]} found a problem: see $out/logs and $out/${targets[$i]}-*" >&2
    status=1
  fi
done
# How far each target got: the last executions count of each of its jobs.
for t in "${targets[@]}"; do
  total=0
  for log in "$out/logs/$t"/fuzz-*.log; do
    [ -f "$log" ] || continue
    n=$(grep -o '^#[0-9]\+' "$log" | tail -1 | tr -d '#')
    total=$((total + ${n:-0}))
  done
  echo "fuzz_$t: $total executions"
done
exit $status
