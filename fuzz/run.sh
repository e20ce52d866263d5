#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ and runs each for a bounded time.
#
#   fuzz/run.sh [seconds]          every target, one after the other (default 60 s each)
#   FUZZ_TARGETS="session" fuzz/run.sh 600
#   FUZZ_PARALLEL=1 fuzz/run.sh 600   all targets at once
#   FUZZ_WORKERS=4 fuzz/run.sh 600    four processes a target
#
# Corpora grow in $FUZZ_DIR/corpus/<target> (default build-fuzz/), crashes land in
# $FUZZ_DIR/artifacts/<target>/; the script fails when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-${FUZZ_SECONDS:-60}}"
# Every fuzz/fuzz_NAME.cpp is a target.
all_targets=$(for f in fuzz/fuzz_*.cpp; do f=${f#fuzz/fuzz_}; printf '%s ' "${f%.cpp}"; done)
targets="${FUZZ_TARGETS:-$all_targets}"
dir="${FUZZ_DIR:-build-fuzz}"

# clang and its libFuzzer runtime, from Debian's packages, only when missing.
fuzzer_runtime() { compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; }
missing=()
command -v clang++ >/dev/null 2>&1 || missing+=(clang)
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
fuzzer_runtime || missing+=(libclang-rt-14-dev)
if [ "${#missing[@]}" -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
  -DROOFSPAN_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$dir" -j "$(nproc 2>/dev/null || echo 2)" --target $(printf 'fuzz_%s ' $targets)

# Each target runs FUZZ_WORKERS processes at once on its one corpus (each reloads what the
# others add); the inputs they ran are summed.
workers="${FUZZ_WORKERS:-1}"

run_target() {
  local target="$1" corpus="$dir/corpus/$1" artifacts="$dir/artifacts/$1/"
  mkdir -p "$corpus" "$artifacts"
  fuzz/seeds.sh "$target" "$corpus"
  local status=0 pids=() w
  # The inputs counted are this run's: logs of an earlier run with more workers go.
  rm -f "$dir"/fuzz_"$target".*.log
  for w in $(seq 1 "$workers"); do
    "$dir/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=4096 -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" \
      >"$dir/fuzz_$target.$w.log" 2>&1 &
    pids+=($!)
  done
  for w in "${pids[@]}"; do wait "$w" || status=$?; done
  local runs
  runs=$(cat "$dir"/fuzz_"$target".*.log | sed -n 's/^stat::number_of_executed_units: *//p' |
    awk '{ n += $1 } END { print n + 0 }')
  echo "$target: $runs inputs in ${seconds} s by $workers process(es)"
  if [ "$status" -ne 0 ]; then
    echo "$target: FOUND SOMETHING, see $dir/fuzz_$target.*.log"
    grep -h -B5 -A30 -E '^(==[0-9]+==|[a-z ]+: )' "$dir"/fuzz_"$target".*.log | head -60
  fi
  return "$status"
}

failed=0
if [ "${FUZZ_PARALLEL:-0}" = 1 ]; then
  pids=()
  for t in $targets; do run_target "$t" & pids+=($!); done
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
else
  for t in $targets; do run_target "$t" || failed=1; done
fi
exit "$failed"
