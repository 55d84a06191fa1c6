#!/usr/bin/env bash
# Builds the fuzz targets (preset fuzz, clang with libFuzzer) and runs each for a given time from its seeds,
# as many at a time as TAVIK_FUZZ_CORES lists cores (two by default), each on a core of its own. What a run
# finds is kept under build/fuzz/findings/<target>/: corpus/ (the inputs that reached new code, also the
# starting point of the next run) and crashes/ (each finding, and beside it the finding minimised, *.min).
# Exits 1 when any target found something.
#
#   scripts/fuzz.sh [-t seconds] [target ...]      run every target, or those named (default 60 s each)
#   scripts/fuzz.sh --minimize <target> <input>    minimise a finding into <input>.min
#
# TAVIK_FUZZ_CORES lists the cores the runs are pinned to (default "2 3"); runs are not pinned where the
# machine has fewer cores.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/fuzz
seconds=60

minimize() { # target input
  local binary=$build/bin/$1_fuzz
  "$binary" -minimize_crash=1 -max_total_time=60 -runs=100000 -exact_artifact_path="$2.min" "$2" \
    >"$2.min.log" 2>&1 || true
  [ -f "$2.min" ] && echo "minimised: $2.min" || echo "could not minimise $2 (see $2.min.log)"
}

if [ "${1:-}" = "--minimize" ]; then
  [ $# -eq 3 ] || { echo "usage: $0 --minimize <target> <input>" >&2; exit 2; }
  minimize "$2" "$3"
  exit 0
fi
if [ "${1:-}" = "-t" ]; then
  seconds=$2
  shift 2
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "${TAVIK_FUZZ_JOBS:-$(nproc)}"

targets=("$@")
if ((${#targets[@]} == 0)); then
  for binary in "$build"/bin/*_fuzz; do
    name=$(basename "$binary")
    targets+=("${name%_fuzz}")
  done
fi

read -r -a cores <<<"${TAVIK_FUZZ_CORES:-2 3}"

# Runs one target for the given time on a core (none: not pinned); its libFuzzer log is
# build/fuzz/findings/<target>/run.log.
run() { # target core
  local target=$1 findings=$build/findings/$1 pin=()
  (($2 < $(nproc))) && pin=(taskset -c "$2")
  mkdir -p "$findings/corpus" "$findings/crashes"
  local options=(-max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1
                 -artifact_prefix="$findings/crashes/")
  [ -f "$build/dict/$target.dict" ] && options+=(-dict="$build/dict/$target.dict")
  "${pin[@]}" "$build/bin/${target}_fuzz" "${options[@]}" "$findings/corpus" "$build/seeds/$target" \
    >"$findings/run.log" 2>&1
}

status=0
report() { # target exit-code
  local target=$1 findings=$build/findings/$1
  local stats
  stats=$(grep -E '^#[0-9]+.*DONE' "$findings/run.log" | tail -1 || true)
  if [ "$2" -eq 0 ]; then
    echo "$target: no finding; $stats"
  else
    status=1
    echo "$target: FINDING (exit $2), see $findings/run.log"
    for crash in "$findings"/crashes/*; do
      case $crash in *.min | *.log) continue ;; esac
      if [ -f "$crash" ] && [ ! -f "$crash.min" ]; then minimize "$target" "$crash"; fi
    done
  fi
}

declare -A target_of core_of
free_cores=("${cores[@]}")
wait_one() {
  local pid code=0
  wait -n -p pid "${!target_of[@]}" || code=$?
  report "${target_of[$pid]}" "$code"
  free_cores+=("${core_of[$pid]}")
  unset "target_of[$pid]" "core_of[$pid]"
}

for target in "${targets[@]}"; do
  [ -x "$build/bin/${target}_fuzz" ] || { echo "no fuzz target $target" >&2; exit 2; }
  while ((${#free_cores[@]} == 0)); do wait_one; done
  core=${free_cores[0]}
  free_cores=("${free_cores[@]:1}")
  run "$target" "$core" &
  target_of[$!]=$target
  core_of[$!]=$core
done
while ((${#target_of[@]} > 0)); do wait_one; done
exit "$status"
