#!/usr/bin/env bash
# Times `roofspan catalog` in each of its outputs, then against the loop a maker writes
# today, one process per section and table:
#  0. SECTIONS sections, both tables, as one PDF, as --split PDFs (a file per section
#     and table), as CSV and as JSON: for each the elapsed seconds, the bytes written
#     and the peak memory, and the split PDFs' and the JSON's time and size against
#     the one PDF's and the CSV's;
#  1. SECTIONS sections (default 1,000), both tables, as one PDF of table sheets:
#     elapsed time and peak memory, and the pages; then the same sheets by the loop of
#     `roofspan span|load --format pdf -o FILE`, and the ratio;
#  2. the CSV of the same sections in one run, against the loop of `--format csv`;
#  3. the peak memory of the PDF for a quarter, a half, the whole and twice the
#     sections: flat when one sheet at a time is held.
# Each figure is the median of RUNS runs (default 3); the loops run once, as they are
# long. A catalogue of sections of every size the tables take is made first.
# BASE_BUILD_DIR names another build (an older commit, before the catalogue) whose
# program runs the loops instead; its --format pdf is what that commit's is.
#
#   bench/catalog.sh                        BUILD_DIR=build
#   SECTIONS=200 RUNS=5 bench/catalog.sh
#   BASE_BUILD_DIR=/tmp/base/build bench/catalog.sh
#   LOOPS=0 bench/catalog.sh                 the outputs only (0.), no loops
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build}
SECTIONS=${SECTIONS:-1000}
RUNS=${RUNS:-3}
LOOPS=${LOOPS:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ ! -x "$BUILD_DIR/roofspan" ]; then
  [ -f "$BUILD_DIR/CMakeCache.txt" ] || cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$BUILD_DIR" -j 6 --target roofspan roofspan_render >/dev/null
fi
program=$(cd "$BUILD_DIR" && pwd)/roofspan
looped=$program
[ -n "${BASE_BUILD_DIR:-}" ] && looped=$(cd "$BASE_BUILD_DIR" && pwd)/roofspan

# n sections: Ix from 30 to 2,000 cm4/m, Zx a fifth to an eighth of it, four thicknesses.
catalogue() {
  awk -v n="$1" 'BEGIN {
    print "name,t,ix,zx"
    split("0.6 0.8 1.0 1.2", t, " ")
    for (i = 0; i < n; i++) {
      ix = 30 + (i * 1970.0) / n
      printf "P-%04d,%s,%.2f,%.2f\n", i, t[i % 4 + 1], ix, ix / (5 + i % 4)
    }
  }'
}
catalogue "$SECTIONS" >"$work/catalogue.csv"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Elapsed seconds and peak resident kilobytes of one run, as "seconds kilobytes".
measure() {
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || {
    cat "$work/stderr" >&2
    exit 1
  }
  cat "$work/time"
}

# The median elapsed time and peak memory of RUNS runs of the command.
medians() {
  : >"$work/runs"
  for ((run = 0; run < RUNS; run++)); do measure "$@" >>"$work/runs"; done
  echo "$(cut -d' ' -f1 <"$work/runs" | median) $(cut -d' ' -f2 <"$work/runs" | median)"
}

# Seconds of a shell loop running the table commands for every section.
loop() {
  local format=$1 start end
  mkdir -p "$work/loop"
  start=$(date +%s%N)
  tail -n +2 "$work/catalogue.csv" | while IFS=, read -r name t ix zx; do
    for table in span load; do
      "$looped" "$table" --name "$name" --t "$t" --ix "$ix" --zx "$zx" --format "$format" \
        -o "$work/loop/$name-$table.$format"
    done
  done
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.2f", ns / 1e9 }'
}

# The bytes under a path, a file or a directory's files.
bytes_of() { find "$1" -type f -printf '%s\n' | awk '{ n += $1 } END { print n + 0 }'; }

# 0. Each output of the one run: "format seconds peak-kilobytes bytes".
outputs() {
  local s kb
  read -r s kb < <(medians "$program" catalog "$work/catalogue.csv" -o "$work/one.pdf")
  echo "pdf $s $kb $(bytes_of "$work/one.pdf")"
  # Each run writes into a new empty directory.
  : >"$work/runs"
  for ((run = 0; run < RUNS; run++)); do
    rm -rf "$work/split" && mkdir "$work/split"
    measure "$program" catalog "$work/catalogue.csv" --split "$work/split" >>"$work/runs"
  done
  echo "split $(cut -d' ' -f1 <"$work/runs" | median) $(cut -d' ' -f2 <"$work/runs" | median)" \
    "$(bytes_of "$work/split")"
  for format in csv json; do
    read -r s kb < <(medians "$program" catalog "$work/catalogue.csv" --format "$format" \
      -o "$work/one.$format")
    echo "$format $s $kb $(bytes_of "$work/one.$format")"
  done
}
outputs >"$work/outputs"
awk -v n="$SECTIONS" '{ s[$1] = $2; kb[$1] = $3; b[$1] = $4
    printf "%-5s %d sections x 2 tables: %.2f s, %.1f MB written, %.1f MB peak\n",
      $1, n, $2, $4 / 1e6, $3 / 1024 }
  END { printf "split / pdf: time %.2f, size %.2f; json / csv: time %.2f, size %.2f\n",
    s["split"] / s["pdf"], b["split"] / b["pdf"], s["json"] / s["csv"], b["json"] / b["csv"] }' \
  "$work/outputs"
[ "$LOOPS" != 0 ] || exit 0

read -r pdf_s pdf_kb < <(medians "$program" catalog "$work/catalogue.csv" -o "$work/catalogue.pdf")
pages=$(pdfinfo "$work/catalogue.pdf" | sed -n 's/^Pages: *//p')
pdf_loop=$(loop pdf)
awk -v s="$pdf_s" -v kb="$pdf_kb" -v p="$pages" -v n="$SECTIONS" -v l="$pdf_loop" 'BEGIN {
  printf "pdf: %d sections x 2 tables, %d pages: catalog %.2f s, %.1f MB peak; loop of %d processes %.2f s; ratio %.1f\n",
    n, p, s, kb / 1024, 2 * n, l, l / s }'

read -r csv_s csv_kb < <(medians "$program" catalog "$work/catalogue.csv" --format csv -o "$work/catalogue.out.csv")
csv_loop=$(loop csv)
awk -v s="$csv_s" -v kb="$csv_kb" -v n="$SECTIONS" -v l="$csv_loop" 'BEGIN {
  printf "csv: %d sections x 2 tables: catalog %.2f s, %.1f MB peak; loop of %d processes %.2f s; ratio %.1f\n",
    n, s, kb / 1024, 2 * n, l, l / s }'

printf 'pdf peak memory by sections:'
for n in $((SECTIONS / 4)) $((SECTIONS / 2)) "$SECTIONS" $((SECTIONS * 2)); do
  catalogue "$n" >"$work/sized.csv"
  read -r _ kb < <(measure "$program" catalog "$work/sized.csv" -o "$work/sized.pdf")
  awk -v n="$n" -v kb="$kb" 'BEGIN { printf " %d: %.1f MB", n, kb / 1024 }'
done
echo
