#!/usr/bin/env bash
# Builds the viewer and the card writer, writes a demonstration session (a three-phase feeder with a motor
# start, an earth fault, a trip and a reclose) into build/demo/ and opens it in the viewer. On a machine
# without a display it says how to run both programs under a virtual one instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

cmake --preset release
cmake --build --preset release --parallel "$(nproc)" \
  --target TAVIK_3 tavik_beside_executable tavik_demo_session fwcard

viewer="$PWD/build/release/bin/TAVIK_3"
card_writer="$PWD/build/release/bin/fwcard"
session=$(build/release/tests/support/tavik_demo_session "$PWD/build/demo")

# The viewer draws through X (a Wayland desktop offers it through XWayland).
# The dependency script has installed xvfb-run (xvfb with xauth) for the tests.
if [ -z "${DISPLAY:-}" ]; then
  command=$(printf '%q ' "$viewer" "$session")
  writer_command=$(printf '%q' "$card_writer")
  cat <<MESSAGE

The viewer and the card writer are built and the demonstration session is written, but there is no
display to show them on (DISPLAY is not set).

To run them on a virtual display (nothing will be visible, but the programs run):
  xvfb-run -a ${command% }
  xvfb-run -a ${writer_command}

To see them, set DISPLAY to a display you can see (for example: export DISPLAY=:0) and run:
  ${command% }
  ${writer_command}
MESSAGE
  exit 0
fi

printf 'The card writer is built as well; start it with:\n  %q\n' "$card_writer"
exec "$viewer" "$session"
