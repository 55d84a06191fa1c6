#!/usr/bin/env bash
# Builds the viewer and the card writer, writes a demonstration session and a demonstration card file
# data.rgd (a three-phase feeder with a motor start, an earth fault, a trip and a reclose) into build/demo/,
# installs the viewer there with settings whose card and data folders are that folder, and starts it on the
# card: its conversion dialog lists the card's three sessions. The card is laid out as the card writer formats
# one, with room for firmware records, and a firmware image for the card writer's example device,
# example.hex, is written beside it. On a machine without a display it says how to run both programs under a
# virtual one instead. The build uses every core, or as many as CMAKE_BUILD_PARALLEL_LEVEL says when it is
# set.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

cmake --preset release
cmake --build --preset release --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
  --target TAVIK_3 tavik_beside_executable tavik_demo_files fwcard

demo="$PWD/build/demo"
card_writer="$PWD/build/release/bin/fwcard"
{ read -r session; read -r card; read -r firmware; } < <(build/release/tests/support/tavik_demo_files "$demo")

# The viewer takes its settings and database from beside its executable (its real path, so a link would use
# the build's): a copy of its own, whose card and data folders are the demo folder. Settings and database
# already there are kept, with what the user changed in them.
viewer="$demo/TAVIK_3"
cp build/release/bin/TAVIK_3 "$viewer"
if [ ! -e "$demo/TAVIK_3.mdb" ]; then
  cp build/release/bin/TAVIK_3.mdb "$demo/TAVIK_3.mdb"
fi
if [ ! -e "$demo/TAVIK_3.ini" ]; then
  folder_setting=$(printf '%s/' "$demo" | sed 's/[\\&|]/\\&/g')
  sed -e "s|^FlashCardDriveName=.*|FlashCardDriveName=$folder_setting|" \
      -e "s|^DefaultDataFilePath=.*|DefaultDataFilePath=$folder_setting|" \
      resources/TAVIK_3.ini > "$demo/TAVIK_3.ini"
fi

# The viewer draws through X (a Wayland desktop offers it through XWayland).
# The dependency script has installed xvfb-run (xvfb with xauth) for the tests.
if [ -z "${DISPLAY:-}" ]; then
  command=$(printf '%q ' "$viewer" "$card")
  writer_command=$(printf '%q' "$card_writer")
  cat <<MESSAGE

The viewer and the card writer are built, and the demonstration card, session and firmware image are
written (${card}, ${session}, ${firmware}), but there is no display to show them on (DISPLAY is not set).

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
printf 'and write the firmware image %q onto the card %q with "Записать".\n' "$firmware" "$card"
printf 'The demonstration session is %q; open it with "Открыть сессию".\n' "$session"
exec "$viewer" "$card"
