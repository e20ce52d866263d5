#!/usr/bin/env bash
# Times one scripted run of 1,000 span-based reports on the screen (closing-menu
# answer 1 again and again, each pause answered) against cat of exactly the bytes the
# program writes, the runs alternating, and prints the median ratio program / cat.
#
#   bench/session.sh            BUILD_DIR=build, 11 runs each, output to a file
#   RUNS=21 BUILD_DIR=/tmp/b OUTPUT=/dev/null bench/session.sh
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build}
RUNS=${RUNS:-11}
REPORTS=${REPORTS:-1000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
OUTPUT=${OUTPUT:-$work/output}

if [ ! -x "$BUILD_DIR/roofspan" ]; then
  [ -f "$BUILD_DIR/CMakeCache.txt" ] || cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$BUILD_DIR" -j "$(nproc)" --target roofspan >/dev/null
fi
program=$BUILD_DIR/roofspan

# Main menu 1; print choice 2 (screen), name, t, Ix, Zx; the pause; then answer 1 and
# new t, Ix, Zx with their pause for every further report; then 3 and 3 to stop.
{
  printf '1\n2\nBENCH PLATE\n0.6\n1608\n300\n\n'
  for ((i = 1; i < REPORTS; i++)); do printf '1\n0.6\n1608\n300\n\n'; done
  printf '3\n3\n'
} >"$work/input"

# The bytes of one run, which cat then copies; a run must end at the main menu.
"$program" <"$work/input" >"$work/expected" 4>/dev/null
echo "one run: $(wc -c <"$work/expected") bytes for $REPORTS reports"

# Adds the nanoseconds of one run of the command to the file named first.
time_once() {
  local times=$1
  shift
  local start end
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  echo $((end - start)) >>"$times"
}
# Each command writes a file of its own, so that neither truncates the other's; a
# device such as /dev/null serves both.
if [ -c "$OUTPUT" ]; then
  program_output=$OUTPUT cat_output=$OUTPUT
else
  program_output=$OUTPUT.program cat_output=$OUTPUT.cat
fi
run_program() { "$program" <"$work/input" >"$program_output" 4>/dev/null; }
run_cat() { cat "$work/expected" >"$cat_output"; }

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The runs alternate, program then cat, so that both see the same load of a shared
# machine over the whole measurement.
: >"$work/program.ns"
: >"$work/cat.ns"
run_program  # warm-up
run_cat
for ((run = 0; run < RUNS; run++)); do
  time_once "$work/program.ns" run_program
  time_once "$work/cat.ns" run_cat
done

# Every run writes the same bytes.
"$program" <"$work/input" >"$work/again" 4>/dev/null
cmp -s "$work/again" "$work/expected" || {
  echo "a second run wrote other bytes than the first" >&2
  exit 1
}
program_ns=$(median "$work/program.ns")
cat_ns=$(median "$work/cat.ns")
echo "median of $RUNS runs: program $((program_ns / 1000)) us, cat $((cat_ns / 1000)) us"
awk -v p="$program_ns" -v c="$cat_ns" 'BEGIN { printf "ratio program / cat: %.2f\n", p / c }'
