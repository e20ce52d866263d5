#!/usr/bin/env bash
# Loads `roofspan serve` on loopback with wrk (Debian's package): 100 connections for
# 10 s each against a CSV table, a JSON table, a sheet PDF and the page, with the
# requests per second and the latency's 50th and 99th percentiles of each; then the
# server's resident memory at its start, after 10,000 requests and after 100,000.
#
#   bench/serve.sh
#   CONNECTIONS=200 SECONDS_EACH=30 THREADS=64 bench/serve.sh
#   BUILD_DIR=/tmp/b bench/serve.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
CONNECTIONS=${CONNECTIONS:-100}
SECONDS_EACH=${SECONDS_EACH:-10}
THREADS=${THREADS:-64}
WRK_THREADS=${WRK_THREADS:-4}
scripts/install-deps bench
[ -f "$BUILD_DIR/CMakeCache.txt" ] || cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target roofspan >/dev/null

work=$(mktemp -d)
cleanup() {
  [ -n "${server:-}" ] && kill -TERM "$server" 2>/dev/null && wait "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Its log goes to a file: one line a request.
"$BUILD_DIR/roofspan" serve --listen 127.0.0.1:0 --threads "$THREADS" \
  --client-connections $((CONNECTIONS * 2)) >"$work/url" 2>"$work/log" &
server=$!
for _ in $(seq 100); do [ -s "$work/url" ] && break; sleep 0.05; done
url=$(head -1 "$work/url")
[ -n "$url" ] || { echo "serve.sh: the server did not start" >&2; cat "$work/log" >&2; exit 1; }
rss() { awk '/^VmRSS/ { print $2 }' "/proc/$server/status"; }

# Requests until the server has answered at least the count since it started, by
# its log's lines, in runs of a second of each target in turn, over a few connections
# so that a run overshoots the count by little.
answer_until() {
  local total=$1
  shift
  while :; do
    for target in "$@"; do
      [ "$(wc -l <"$work/log")" -lt "$total" ] || return 0
      wrk -t1 -c2 -d1s "$url$target" >/dev/null
    done
  done
}
# The memory of the fresh server, after its first 10,000 requests and after 100,000,
# a mixture of the formats (the sheets load the drawing module in the first 10,000).
started=$(rss)
mixture=('api/span?ix=200&zx=40&format=pdf' 'api/load?ix=100&zx=20&format=json'
         'api/span?ix=200&zx=40&format=csv' '')
answer_until 10000 "${mixture[@]}"
first=$(wc -l <"$work/log")
after10k=$(rss)
answer_until 100000 "${mixture[@]}"
last=$(wc -l <"$work/log")
after100k=$(rss)
echo "RSS (kB): at the start $started, after $first requests $after10k, after $last" \
  "$after100k ($(awk -v a="$after10k" -v b="$after100k" 'BEGIN { printf "%+.1f%%", (b - a) * 100 / a }') from 10,000)"
echo
echo "roofspan serve, $THREADS threads; wrk -t$WRK_THREADS -c$CONNECTIONS -d${SECONDS_EACH}s on $url"
printf '%-10s %12s %10s %10s %10s\n' what requests/s p50 p99 errors
load() {
  local name=$1 target=$2 out
  out=$(wrk -t"$WRK_THREADS" -c"$CONNECTIONS" -d"${SECONDS_EACH}s" --latency "$url$target")
  # Requests that were not 2xx, or that failed at the socket, are counted as errors.
  local errors
  errors=$(awk '/Non-2xx/ { n += $NF } /Socket errors/ { gsub(",", ""); n += $4 + $6 + $8 + $10 } END { print n + 0 }' <<<"$out")
  printf '%-10s %12s %10s %10s %10s\n' "$name" \
    "$(awk '/^Requests\/sec/ { print $2 }' <<<"$out")" \
    "$(awk '$1 == "50%" { print $2 }' <<<"$out")" \
    "$(awk '$1 == "99%" { print $2 }' <<<"$out")" "$errors"
}
load csv 'api/span?ix=200&zx=40&format=csv'
load json 'api/load?ix=100&zx=20&format=json'
load sheet 'api/span?ix=200&zx=40&format=pdf'
load page ''

echo "requests logged: $(wc -l <"$work/log")"
