#!/usr/bin/env bash
# Measures the lines of the program that the fuzz targets reach together: builds every
# target with clang's source-based coverage in build-fuzz-coverage/, runs each once over
# its seeds and its corpus (build-fuzz/corpus/<target>, as fuzz/run.sh leaves it),
# merges the profiles and reports every file of the program, the command line's and the
# server's entries included: the targets', the tests' and the benchmarks' are left out.
#
#   fuzz/coverage.sh                      # every target; the report per file, then in all
#   FUZZ_TARGETS="session" fuzz/coverage.sh
set -euo pipefail
cd "$(dirname "$0")/.."

dir="${FUZZ_COVERAGE_DIR:-build-fuzz-coverage}"
corpora="${FUZZ_DIR:-build-fuzz}/corpus"
all_targets=$(for f in fuzz/fuzz_*.cpp; do f=${f#fuzz/fuzz_}; printf '%s ' "${f%.cpp}"; done)
targets="${FUZZ_TARGETS:-$all_targets}"

scripts/install-deps lint  # clang, llvm-profdata and llvm-cov
cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
  -DROOFSPAN_FUZZ=ON -DROOFSPAN_FUZZ_COVERAGE=ON -DBUILD_TESTING=OFF >/dev/null
# The programs too, which no target runs: their own files (the entry, the server) count
# in the whole program as lines not reached.
cmake --build "$dir" -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}" \
  --target roofspan roofspan_serve_program $(printf 'fuzz_%s ' $targets) >/dev/null

rm -rf "$dir/profiles" "$dir/inputs"
mkdir -p "$dir/profiles"
# Each target runs over its inputs on its own, FUZZ_COVERAGE_JOBS of them at once (all
# by default); each process, and the drawing module in it, writes its own profile.
replay() {
  local t="$1" inputs="$dir/inputs/$1"
  mkdir -p "$inputs"
  fuzz/seeds.sh "$t" "$inputs"
  [ -d "$corpora/$t" ] && cp -r "$corpora/$t/." "$inputs/"
  LLVM_PROFILE_FILE="$PWD/$dir/profiles/$t-%p-%m.profraw" \
    "$dir/fuzz/fuzz_$t" -runs=0 -timeout=60 -rss_limit_mb=4096 "$inputs" >"$dir/fuzz_$t.log" 2>&1 ||
    echo "$t: an input fails, see $dir/fuzz_$t.log (the inputs before it are counted)"
  echo "$t: $(find "$inputs" -type f | wc -l) inputs"
}
objects=()
running=0
for t in $targets; do
  if [ "$running" -ge "${FUZZ_COVERAGE_JOBS:-$(nproc 2>/dev/null || echo 2)}" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  replay "$t" &
  running=$((running + 1))
  objects+=(-object "$dir/fuzz/fuzz_$t")
done
wait
objects+=(-object "$dir/roofspan-render.so" -object "$dir/roofspan" -object "$dir/roofspan-serve")

llvm-profdata merge -sparse "$dir"/profiles/*.profraw -o "$dir/fuzz.profdata"
llvm-cov report "${objects[@]:1}" -instr-profile="$dir/fuzz.profdata" \
  -ignore-filename-regex='(^|/)(tests|fuzz|bench|build[^/]*)/|^/usr/' | tee "$dir/report.txt"
