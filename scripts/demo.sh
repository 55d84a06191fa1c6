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
if [ -z "${DISPLAY:-}" ]; then
  # xvfb-run needs xauth, which xvfb only recommends.
  missing=()
  for p in xvfb xauth; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if ((${#missing[@]})); then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -q
    "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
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
