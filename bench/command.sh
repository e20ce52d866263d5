#!/usr/bin/env bash
# Times the table commands against process starts:
#  1. `roofspan span` for one section (the span-based table of Ix 200, Zx 40) against
#     /bin/true, CALLS calls each per run, the runs alternating; prints the median time
#     of one call of each and their ratio;
#  2. a shell loop writing the tables of 1,000 sections (Ix 100 to 1099) as CSV files,
#     against the same loop running /bin/true, and the ratio.
#
#   bench/command.sh                      BUILD_DIR=build, 11 runs of 200 calls
#   RUNS=21 CALLS=500 FORMAT=json bench/command.sh
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build}
RUNS=${RUNS:-11}
CALLS=${CALLS:-200}
SECTIONS=${SECTIONS:-1000}
FORMAT=${FORMAT:-csv}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ ! -x "$BUILD_DIR/roofspan" ]; then
  [ -f "$BUILD_DIR/CMakeCache.txt" ] || cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$BUILD_DIR" -j 8 --target roofspan >/dev/null
fi
program=$(cd "$BUILD_DIR" && pwd)/roofspan
truth=$(command -v true)
[ "$truth" = true ] && truth=/bin/true

# Nanoseconds of CALLS calls of the command.
calls() {
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < CALLS; i++)); do "$@" >/dev/null; done
  end=$(date +%s%N)
  echo $((end - start))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for ((run = 0; run < RUNS; run++)); do
  calls "$program" span --ix 200 --zx 40 --format "$FORMAT" >>"$work/program"
  calls /bin/true span --ix 200 --zx 40 --format "$FORMAT" >>"$work/true"
done
p=$(median <"$work/program")
t=$(median <"$work/true")
awk -v p="$p" -v t="$t" -v n="$CALLS" -v f="$FORMAT" 'BEGIN {
  printf "one section (%s): roofspan span %.3f ms, /bin/true %.3f ms, ratio %.2f (median of runs of %d calls)\n",
    f, p / n / 1e6, t / n / 1e6, p / t, n }'

# The loop a maker would write for a catalogue of sections, one file per section.
loop() {
  local start end
  start=$(date +%s%N)
  for ((ix = 100; ix < 100 + SECTIONS; ix++)); do
    "$@" span --ix "$ix" --zx 40 --format "$FORMAT" -o "$work/out/$ix.$FORMAT"
  done
  end=$(date +%s%N)
  echo $((end - start))
}
mkdir -p "$work/out"
loops_program=() loops_true=()
for ((run = 0; run < 3; run++)); do
  loops_program+=("$(loop "$program")")
  loops_true+=("$(loop /bin/true)")
done
lp=$(printf '%s\n' "${loops_program[@]}" | median)
lt=$(printf '%s\n' "${loops_true[@]}" | median)
files=$(find "$work/out" -name "*.$FORMAT" | wc -l)
awk -v p="$lp" -v t="$lt" -v n="$SECTIONS" -v files="$files" 'BEGIN {
  printf "%d sections in a shell loop: roofspan %.2f s, /bin/true %.2f s, ratio %.2f (%d files written)\n",
    n, p / 1e9, t / 1e9, p / t, files }'
