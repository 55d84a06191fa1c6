#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang) and runs every test there, runs every fuzz target for a minute, then builds the optimised build that
# the programs, the demonstration and the benchmarks use (preset release: g++, with the benchmark programs) and
# runs every test there too. Stops at the first failure. The three builds (the fuzz targets' included) and the
# tests use every core, or as many as CMAKE_BUILD_PARALLEL_LEVEL says when it is set
# (CMAKE_BUILD_PARALLEL_LEVEL=4 scripts/test.sh leaves the other cores free).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
echo "=== asan ==="
cmake --preset asan
cmake --build --preset asan --parallel "$jobs"
ctest --preset asan --parallel "$jobs"

# Every fuzz target for a minute from its seeds, two at a time; any finding fails the run.
echo "=== fuzz ==="
TAVIK_FUZZ_JOBS=$jobs scripts/fuzz.sh -t 60

# The build users run: its tests, and its benchmark programs built (not run) so that they cannot stop
# compiling unseen.
echo "=== release ==="
cmake --preset release
cmake --build --preset release --parallel "$jobs"
ctest --preset release --parallel "$jobs"
