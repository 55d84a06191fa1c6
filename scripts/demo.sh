#!/usr/bin/env bash
# Builds the viewer, writes a demonstration session (a three-phase feeder with a motor start, an earth fault,
# a trip and a reclose) into build/demo/ and opens it in the viewer. On a machine without a display it says
# how to run the viewer under a virtual one instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

cmake --preset release
cmake --build --preset release --parallel "$(nproc)" \
  --target TAVIK_3 tavik_beside_executable tavik_demo_session

viewer="$PWD/build/release/bin/TAVIK_3"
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
  cat <<MESSAGE

The viewer is built and the demonstration session is written, but there is no display to show the
viewer on (DISPLAY is not set).

To run it on a virtual display (nothing will be visible, but the program runs):
  xvfb-run -a ${command% }

To see it, set DISPLAY to a display you can see (for example: export DISPLAY=:0) and run:
  ${command% }
MESSAGE
  exit 0
fi

exec "$viewer" "$session"
