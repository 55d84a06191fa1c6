#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang) and runs every test there, then runs every fuzz target for a minute. Stops at the first failure.
# The optimised build (preset release, the one the programs and benchmarks use) runs the same tests with
# `ctest --preset release` after `cmake --preset release && cmake --build --preset release`.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
echo "=== asan ==="
cmake --preset asan
cmake --build --preset asan --parallel "$jobs"
ctest --preset asan --parallel "$jobs"

# Every fuzz target for a minute from its seeds, two at a time; any finding fails the run.
echo "=== fuzz ==="
TAVIK_FUZZ_JOBS=$jobs scripts/fuzz.sh -t 60
