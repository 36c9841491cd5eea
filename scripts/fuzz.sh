#!/usr/bin/env bash
# Runs each fuzz harness for a set time, seeded from the game's own files.
#   scripts/fuzz.sh BUILD_DIR SECONDS [HARNESS...]
# Each harness keeps what it finds in BUILD_DIR/corpus/NAME (the seeds are read, never written)
# and a crash in BUILD_DIR/crashes/NAME/. FUZZ_JOBS=N runs N workers per harness.
# The exit status is not 0 when any harness found a crash.
set -u
build=$(cd "${1:?build folder}" && pwd)
seconds=${2:?seconds}
shift 2
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=(scene script settings store)
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${FUZZ_JOBS:-1}

seeds_for() {
  case $1 in
    scene) echo "$root/scenes $root/tests/fixtures/content" ;;
    script) echo "$root/tests/scenarios" ;;
    settings) echo "$root/settings" ;;
    store) echo "$root/fuzz/corpus/store" ;;
  esac
}

status=0
for name in "${harnesses[@]}"; do
  program="$build/fuzz_$name"
  corpus="$build/corpus/$name"
  crashes="$build/crashes/$name"
  mkdir -p "$corpus" "$crashes"
  args=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1
        -artifact_prefix="$crashes/" -dict="$root/fuzz/$name.dict")
  [ -f "$root/fuzz/$name.dict" ] || unset 'args[${#args[@]}-1]'
  if [ "$jobs" -gt 1 ]; then args+=(-jobs="$jobs" -workers="$jobs"); fi
  # shellcheck disable=SC2046
  (cd "$crashes" && UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     "$program" "${args[@]}" "$corpus" $(seeds_for "$name")) > "$build/fuzz-$name.log" 2>&1
  rc=$?
  summary=$(grep -E "^#[0-9]+.*(DONE|cov:)" "$build/fuzz-$name.log" | tail -1)
  [ "$jobs" -gt 1 ] && summary=$(cat "$crashes"/fuzz-*.log 2>/dev/null | grep -E "DONE" | tail -"$jobs" | tr '\n' ' ')
  echo "fuzz $name: ${summary:-no summary} (log: $build/fuzz-$name.log)"
  if [ $rc -ne 0 ]; then
    echo "fuzz $name: FAILED (status $rc); inputs that crashed are in $crashes" >&2
    status=1
  fi
done
exit $status
