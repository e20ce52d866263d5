#!/usr/bin/env bash
# Times one scripted run that prints 1,000 reports to a PDF file (--print-to): half
# span-based (Ix 200 / Zx 40, 50 rows, 2 pages each), half load-based (Ix 100 / Zx 20,
# 76 rows, 2 pages each), by closing-menu answer 1 again and again. Prints the elapsed
# time and peak memory that /usr/bin/time -v gives, and the PDF's pages and size.
#
#   bench/print_pdf.sh             BUILD_DIR=build, 1,000 reports
#   REPORTS=100 bench/print_pdf.sh
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build}
REPORTS=${REPORTS:-1000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ ! -x "$BUILD_DIR/roofspan" ]; then
  [ -f "$BUILD_DIR/CMakeCache.txt" ] || cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$BUILD_DIR" -j "$(nproc)" --target roofspan >/dev/null
fi

half=$((REPORTS / 2))
{
  printf '1\n1\nBENCH PLATE\n1.2\n200\n40\n'
  for ((i = 1; i < half; i++)); do printf '1\n1.2\n200\n40\n'; done
  printf '3\n2\n1\nBENCH PLATE\n1.2\n100\n20\n'
  for ((i = 1; i < REPORTS - half; i++)); do printf '1\n1.2\n100\n20\n'; done
  printf '3\n3\n'
} >"$work/input"

/usr/bin/time -v "$BUILD_DIR/roofspan" --print-to "$work/reports.pdf" <"$work/input" \
  >/dev/null 2>"$work/time"
grep -E 'Elapsed \(wall clock\)|Maximum resident set size|User time|System time' "$work/time"
echo "pages: $(pdfinfo "$work/reports.pdf" | sed -n 's/^Pages: *//p'), $(wc -c <"$work/reports.pdf") bytes"
