#!/usr/bin/env bash
# Times scripted runs of 1,000 reports on the screen, one session of span-based and
# one of load-based reports (closing-menu answer 1 again and again, each pause
# answered), against cat of exactly the bytes the program writes, the runs
# alternating, and prints the median ratio program / cat for each table. With
# BASE_BUILD_DIR, another build's program (an older commit, say) takes its turn in
# the same alternation, and the ratio program / base is printed too.
#
#   bench/session.sh            BUILD_DIR=build, 11 runs each, output to a file
#   RUNS=21 BUILD_DIR=/tmp/b OUTPUT=/dev/null bench/session.sh
#   BASE_BUILD_DIR=/tmp/base/build bench/session.sh
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build}
BASE_BUILD_DIR=${BASE_BUILD_DIR:-}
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
base=${BASE_BUILD_DIR:+$BASE_BUILD_DIR/roofspan}

# Main menu choice (1 span-based, 2 load-based); print choice 2 (screen), name, t, Ix,
# Zx; the pause; then answer 1 and new t, Ix, Zx with their pause for every further
# report; then 3 and 3 to stop.
script() {
  printf '%s\n2\nBENCH PLATE\n0.6\n1608\n300\n\n' "$1"
  for ((i = 1; i < REPORTS; i++)); do printf '1\n0.6\n1608\n300\n\n'; done
  printf '3\n3\n'
}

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
# Each command writes a file of its own, so that none truncates another's; a device
# such as /dev/null serves all.
output_of() { if [ -c "$OUTPUT" ]; then echo "$OUTPUT"; else echo "$OUTPUT.$1"; fi; }
run_with() { "$1" <"$work/input" >"$(output_of "$2")" 4>/dev/null; }
run_cat() { cat "$work/expected" >"$(output_of cat)"; }

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# One table's session: the runs alternate, program, cat and the base program, so
# that all see the same load of a shared machine over the whole measurement.
measure() {
  local table=$1 choice=$2
  script "$choice" >"$work/input"
  # The bytes of one run, which cat then copies; a run must end at the main menu.
  "$program" <"$work/input" >"$work/expected" 4>/dev/null
  if [ -n "$base" ]; then
    "$base" <"$work/input" >"$work/base" 4>/dev/null
    cmp -s "$work/base" "$work/expected" || echo "$table: the base program writes other bytes" >&2
  fi
  : >"$work/program.ns"
  : >"$work/cat.ns"
  : >"$work/base.ns"
  run_with "$program" program  # warm-up
  run_cat
  for ((run = 0; run < RUNS; run++)); do
    time_once "$work/program.ns" run_with "$program" program
    time_once "$work/cat.ns" run_cat
    if [ -n "$base" ]; then time_once "$work/base.ns" run_with "$base" base; fi
  done
  # Every run writes the same bytes.
  "$program" <"$work/input" >"$work/again" 4>/dev/null
  cmp -s "$work/again" "$work/expected" || {
    echo "$table: a second run wrote other bytes than the first" >&2
    exit 1
  }
  local program_ns cat_ns
  program_ns=$(median "$work/program.ns")
  cat_ns=$(median "$work/cat.ns")
  echo "$table: one run $(wc -c <"$work/expected") bytes for $REPORTS reports; median of $RUNS" \
    "runs: program $((program_ns / 1000)) us, cat $((cat_ns / 1000)) us"
  echo "$table: ratio program / cat: $(ratio "$program_ns" "$cat_ns")"
  if [ -n "$base" ]; then
    local base_ns
    base_ns=$(median "$work/base.ns")
    echo "$table: base $((base_ns / 1000)) us, ratio base / cat: $(ratio "$base_ns" "$cat_ns")," \
      "ratio program / base: $(ratio "$program_ns" "$base_ns")"
  fi
}

measure span-based 1
measure load-based 2
