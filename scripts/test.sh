#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang) and runs every test there, runs every fuzz target for a minute, then builds the optimised build that
# the programs, the demonstration and the benchmarks use (preset release: g++, with the benchmark programs) and
# runs every test there too. Stops at the first failure. The three builds (the fuzz targets' included), the
# tests and the fuzz runs use every core, or as many as CMAKE_BUILD_PARALLEL_LEVEL says when it is set
# (CMAKE_BUILD_PARALLEL_LEVEL=4 scripts/test.sh leaves the other cores free).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
echo "=== asan ==="
cmake --preset asan
cmake --build --preset asan --parallel "$jobs"
ctest --preset asan --parallel "$jobs"

# Every fuzz target for a minute from its seeds, as many at a time as this run may use cores, each pinned to
# one of them; any finding fails the run.
echo "=== fuzz ==="
fuzz_cores=()
IFS=, read -r -a allowed <<<"$(awk '/^Cpus_allowed_list/ {print $2}' /proc/self/status)"
for range in "${allowed[@]}"; do
  for ((core = ${range%-*}; core <= ${range#*-}; core++)); do fuzz_cores+=("$core"); done
done
fuzz_cores=("${fuzz_cores[@]:0:$jobs}")
TAVIK_FUZZ_JOBS=$jobs TAVIK_FUZZ_CORES="${fuzz_cores[*]}" scripts/fuzz.sh -t 60

# The build users run: its tests, and its benchmark programs built (not run) so that they cannot stop
# compiling unseen.
echo "=== release ==="
cmake --preset release
cmake --build --preset release --parallel "$jobs"
ctest --preset release --parallel "$jobs"
