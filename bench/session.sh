#!/usr/bin/env bash
# Times one scripted run of 1,000 span-based reports on the screen (closing-menu
# answer 1 again and again, each pause answered) against cat of exactly the bytes the
# program writes, and prints the median ratio program / cat.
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

# Nanoseconds of each run of the command, one per line, in the file named first.
time_runs() {
  local times=$1
  shift
  : >"$times"
  for ((run = 0; run < RUNS; run++)); do
    local start end
    start=$(date +%s%N)
    "$@"
    end=$(date +%s%N)
    echo $((end - start)) >>"$times"
  done
}
run_program() { "$program" <"$work/input" >"$OUTPUT" 4>/dev/null; }
run_cat() { cat "$work/expected" >"$OUTPUT"; }

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

if command -v hyperfine >/dev/null 2>&1; then
  hyperfine --runs "$RUNS" --warmup 1 --export-csv "$work/times.csv" \
    "$program <$work/input >$OUTPUT 4>/dev/null" "cat $work/expected >$OUTPUT" >/dev/null
  # The median column, in seconds, of the program's row and then cat's.
  awk -F, 'NR == 2 { printf "%d\n", $4 * 1e9 > "'"$work/program.ns"'" }
           NR == 3 { printf "%d\n", $4 * 1e9 > "'"$work/cat.ns"'" }' "$work/times.csv"
else
  run_program  # warm-up
  time_runs "$work/program.ns" run_program
  time_runs "$work/cat.ns" run_cat
fi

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
