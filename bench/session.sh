#!/usr/bin/env bash
# Times scripted runs of 1,000 reports on the screen, one session of span-based and
# one of load-based reports, against cat of exactly the bytes the program writes.
# Every report is a section of its own (closing-menu answer 1 and a new t, Ix and Zx,
# as a user's recalculations are), so nothing one report works out serves the next.
#
# The processes are timed themselves: roofspan_session_timer (bench/session_timer.cpp)
# starts each directly, with its input from a file and a new output file every run,
# and times it from its start to its end on the monotonic clock; no shell, date or
# other process runs inside that time. The runs alternate program, cat and the base
# program, so that all see the same load of a shared machine. Printed for each table:
# the medians, the ratio of the medians program / cat, the median of the ratios of
# the pairs run side by side, the user and system time of each, and the instructions
# of one run in the kernel and in user mode where perf can count them here. With
# BASE_BUILD_DIR, another build's program (an older commit, say) takes its turn too.
#
# Where valgrind is installed, one run of each session under callgrind counts the
# program's instructions in user mode, which no load of the machine changes: printed as
# instructions per row of the tables (the whole run, start and dialogue included,
# divided by the rows it wrote) and, apart, the instructions that read the answers'
# numbers per number read: the fixed fields of the sections' t, Ix and Zx with the reads
# beneath them (the menus' integer fields are inlined where they are asked, so they
# cannot be told apart by name).
# TIMED=0 leaves the timed runs out and counts only.
#
# On a machine others share, REALTIME=1 runs the timed processes (and only them) at a
# real-time priority (chrt -f, as root), so that other work does not preempt them
# halfway: the ratios then vary far less from trial to trial.
#
#   bench/session.sh            BUILD_DIR=build, 21 runs each
#   RUNS=11 BUILD_DIR=/tmp/b bench/session.sh
#   BASE_BUILD_DIR=/tmp/base/build bench/session.sh
#   REALTIME=1 bench/session.sh
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build}
BASE_BUILD_DIR=${BASE_BUILD_DIR:-}
RUNS=${RUNS:-21}
TIMED=${TIMED:-1}
REPORTS=${REPORTS:-1000}
priority=()
[ -z "${REALTIME:-}" ] || priority=(chrt -f 50)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ -f "$BUILD_DIR/CMakeCache.txt" ] || cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD_DIR" -j 6 --target roofspan roofspan_session_timer >/dev/null
program=$(realpath "$BUILD_DIR/roofspan")
timer=$BUILD_DIR/bench/roofspan_session_timer
base=${BASE_BUILD_DIR:+$(realpath "$BASE_BUILD_DIR/roofspan")}
cat_program=$(command -v cat)

# A section's t (mm), Ix (cm4/m) and Zx (cm3/m), drawn from a fixed sequence so that
# every run of this script times the same sessions: t from 0.40 to 1.60, Ix from 20.0
# to 3000.0, Zx from 5.0 to 600.0.
seed=20240601
next_random() { seed=$(((seed * 1103515245 + 12345) % 2147483648)); }
section() {
  next_random
  local t=$((40 + seed % 121))
  next_random
  local ix=$((200 + seed % 29801))
  next_random
  local zx=$((50 + seed % 5951))
  printf '%d.%02d\n%d.%d\n%d.%d\n' $((t / 100)) $((t % 100)) $((ix / 10)) $((ix % 10)) \
    $((zx / 10)) $((zx % 10))
}

# Main menu choice (1 span-based, 2 load-based); print choice 2 (screen), name, the
# section, the pause; then answer 1, a new section and its pause for every further
# report; then 3 and 3 to stop.
script() {
  printf '%s\n2\nBENCH PLATE\n' "$1"
  section
  printf '\n'
  for ((i = 1; i < REPORTS; i++)); do
    printf '1\n'
    section
    printf '\n'
  done
  printf '3\n3\n'
}

# The median of the numbers in column $3 of the lines of label $2 in file $1.
median_of() {
  awk -v label="$2" -v column="$3" '$1 == label { print $column }' "$1" | sort -g |
    awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
# The median, over the runs, of the ratio of label $2's elapsed time to label $3's.
paired_ratio() {
  awk -v a="$2" -v b="$3" '$1 == a { x[$2] = $3 } $1 == b { y[$2] = $3 }
    END { for (r in x) print x[r] / y[r] }' "$1" | sort -g |
    awk '{ v[NR] = $1 } END { printf "%.2f", v[int((NR + 1) / 2)] }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
ms() { awk -v ns="$1" 'BEGIN { printf "%.2f ms", ns / 1e6 }'; }

# Instructions of one run in the kernel and in user mode, where this machine's perf
# counts them (not in every virtual machine); outside any timed run.
instructions() {
  local input=$1
  shift
  perf stat -x, -e instructions:k,instructions:u -o "$work/perf" -- "$@" <"$input" \
    >"$work/perf-output" 4>/dev/null || return 0
  if grep -q 'not supported\|not counted' "$work/perf"; then
    echo "not counted here"
  else
    awk -F, '/instructions/ { printf "%s %s  ", $1, $3 }' "$work/perf"
  fi
}

# A table's rows in a report: a line of six fields, the first a span or load and the
# others numbers or the asterisks of a field too narrow, as the report prints them.
rows_of() {
  LC_ALL=C grep -cE $'^ +[0-9]*\\.?[0-9]+( +([0-9]*\\.?[0-9]+|\\*+)){5}\r$' "$1"
}

# The instructions in user mode of one run of the session under callgrind: per row of
# the output, and those of reading the numeric answers per number read.
counted() {
  local table=$1 input=$2 rows numbers total reading
  command -v valgrind >/dev/null || return 0
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind" "$program" <"$input" \
    >"$work/callgrind-output" 4>/dev/null 2>"$work/callgrind-log" || {
    echo "$table: callgrind: the run failed" >&2
    return 1
  }
  cmp -s "$work/callgrind-output" "$work/expected" || {
    echo "$table: the run under callgrind wrote other bytes" >&2
    return 1
  }
  rows=$(rows_of "$work/expected")
  # Three fixed fields a report: t, Ix and Zx.
  numbers=$((3 * REPORTS))
  callgrind_annotate --inclusive=yes --threshold=100 "$work/callgrind" >"$work/annotated" 2>/dev/null
  total=$(awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }' "$work/annotated")
  reading=$(awk '/roofspan::readFixedField\(/ { gsub(",", "", $1); sum += $1 }
    END { print sum + 0 }' "$work/annotated")
  awk -v t="$total" -v r="$rows" -v a="$reading" -v n="$numbers" -v table="$table" 'BEGIN {
    printf "%s: callgrind: %d instructions, %d rows: %.1f per row; reading %d numbers: %d, %.1f per number\n",
      table, t, r, t / r, n, a, a / n }'
}

# One table's session.
measure() {
  local table=$1 choice=$2
  script "$choice" >"$work/input"
  # The bytes of one run, which cat then copies; a run must end at the main menu.
  "$program" <"$work/input" >"$work/expected" 4>/dev/null
  counted "$table" "$work/input"
  [ "$TIMED" != 0 ] || return 0
  local runs=(--run program "$work/input" "$program" --run cat "$work/expected" "$cat_program")
  if [ -n "$base" ]; then
    "$base" <"$work/input" >"$work/base" 4>/dev/null
    cmp -s "$work/base" "$work/expected" || echo "$table: the base program writes other bytes" >&2
    runs+=(--run base "$work/input" "$base")
  fi
  mkdir -p "$work/out"
  "${priority[@]}" "$timer" "$RUNS" "$work/out" "${runs[@]}" >"$work/times"
  # The last run of each wrote the same bytes as the first run.
  local last=$((RUNS - 1)) label
  for label in program cat ${base:+base}; do
    cmp -s "$work/out/$label.$last" "$work/expected" || {
      echo "$table: a timed run of $label wrote other bytes than the first run" >&2
      exit 1
    }
  done
  local program_ns cat_ns
  program_ns=$(median_of "$work/times" program 3)
  cat_ns=$(median_of "$work/times" cat 3)
  echo "$table: $(wc -c <"$work/expected") bytes for $REPORTS reports; medians of $RUNS runs:" \
    "program $(ms "$program_ns"), cat $(ms "$cat_ns")"
  echo "$table: ratio program / cat: $(ratio "$program_ns" "$cat_ns")" \
    "(median of the pairs: $(paired_ratio "$work/times" program cat))"
  for label in program cat ${base:+base}; do
    echo "$table: $label user $(ms "$(median_of "$work/times" "$label" 4)")," \
      "system $(ms "$(median_of "$work/times" "$label" 5)")"
  done
  if [ -n "$base" ]; then
    local base_ns
    base_ns=$(median_of "$work/times" base 3)
    echo "$table: base $(ms "$base_ns"), ratio base / cat: $(ratio "$base_ns" "$cat_ns")," \
      "ratio program / base: $(ratio "$program_ns" "$base_ns")" \
      "(median of the pairs: $(paired_ratio "$work/times" program base))"
  fi
  if command -v perf >/dev/null; then
    echo "$table: instructions, program: $(instructions "$work/input" "$program")"
    echo "$table: instructions, cat: $(instructions "$work/expected" "$cat_program")"
  fi
}

measure span-based 1
measure load-based 2
