#!/usr/bin/env bash
# Installs the Debian packages the game builds and runs with, only those that are missing.
# With --web also what the browser build needs: emscripten and its helpers, chromium for the
# browser tests, puppeteer-core into tests/web/node_modules (from its lock file), and then the
# libraries built for emscripten (scripts/web/build-deps.sh into OFFROAD_WEB_CACHE, default
# .cache/web).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
web=0
for arg in "$@"; do
  case $arg in
    --web) web=1 ;;
    *) echo "setup: unknown option '$arg' (known: --web)" >&2; exit 2 ;;
  esac
done

PACKAGES=(
  build-essential cmake ninja-build pkg-config lld
  libsdl2-dev libsdl2-mixer-dev libgl-dev libgl1-mesa-dri
  libimgui-dev libbullet-dev libsqlite3-dev fonts-dejavu-core
  nlohmann-json3-dev libglm-dev libcli11-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
)
# emcc's JS optimiser needs node-acorn; tcl makes SQLite's amalgamation; dpkg-dev unpacks the
# source packages; chromium runs the browser tests (no browser is ever downloaded).
WEB_PACKAGES=(emscripten nodejs node-acorn tcl dpkg-dev chromium)

wanted=("${PACKAGES[@]}")
if [ "$web" -eq 1 ]; then
  wanted+=("${WEB_PACKAGES[@]}")
  command -v npm >/dev/null 2>&1 || wanted+=(npm)
fi

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

install_missing() {
  if [ "$(id -u)" -eq 0 ]; then
    SUDO=()
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    SUDO=(sudo -n)
  else
    echo "setup: cannot install packages: not root and no password-less sudo." >&2
    echo "setup: ask an administrator to run: apt-get install ${missing[*]}" >&2
    exit 1
  fi

  # apt and dpkg print pages on a first install: they go to a log, and one line says how it went.
  local log=${OFFROAD_SETUP_LOG:-${TMPDIR:-/tmp}/offroad-setup.log} status
  export DEBIAN_FRONTEND=noninteractive
  {
    "${SUDO[@]}" apt-get update -qq || echo "setup: apt-get update failed, trying the cached package lists"
    "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
  } >"$log" 2>&1 && status=0 || status=$?
  if [ "$status" -eq 0 ]; then
    echo "setup: installed ${#missing[@]} package(s): ${missing[*]} (log: $log)"
  else
    echo "setup: installing ${missing[*]} failed (exit $status); see $log" >&2
    tail -n 5 "$log" >&2
    exit "$status"
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
else
  install_missing
fi

[ "$web" -eq 1 ] || exit 0

# puppeteer-core as the lock file pins it; reinstalled only when the lock file changes.
tests_web=$root/tests/web
if ! cmp -s "$tests_web/package-lock.json" "$tests_web/node_modules/.offroad-lock" 2>/dev/null; then
  npm_log=${TMPDIR:-/tmp}/offroad-npm.log
  if (cd "$tests_web" && npm ci --no-audit --no-fund --ignore-scripts) >"$npm_log" 2>&1; then
    cp "$tests_web/package-lock.json" "$tests_web/node_modules/.offroad-lock"
    echo "setup: npm packages of tests/web installed (log: $npm_log)"
  else
    echo "setup: npm ci in tests/web failed; see $npm_log" >&2
    tail -n 5 "$npm_log" >&2
    exit 1
  fi
fi

bash "$root/scripts/web/build-deps.sh" "${OFFROAD_WEB_CACHE:-$root/.cache/web}"
