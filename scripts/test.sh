#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine and runs every test twice: in the optimised build and under
# AddressSanitizer with UndefinedBehaviorSanitizer. Stops at the first failure.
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
