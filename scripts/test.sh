#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine and runs every test twice: in the optimised build and under
# AddressSanitizer with UndefinedBehaviorSanitizer, then runs every fuzz target for a minute. Stops at the
# first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
for preset in release asan; do
  echo "=== $preset ==="
  cmake --preset "$preset"
  cmake --build --preset "$preset" --parallel "$jobs"
  ctest --preset "$preset" --parallel "$jobs"
done

# Every fuzz target for a minute from its seeds, two at a time; any finding fails the run.
echo "=== fuzz ==="
TAVIK_FUZZ_JOBS=$jobs scripts/fuzz.sh -t 60
