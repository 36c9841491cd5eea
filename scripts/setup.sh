#!/usr/bin/env bash
# Installs the Debian packages the game builds and runs with, only those that are missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config lld
  libsdl2-dev libsdl2-mixer-dev libgl-dev libgl1-mesa-dri
  libimgui-dev libbullet-dev libsqlite3-dev fonts-dejavu-core
  nlohmann-json3-dev libglm-dev libcli11-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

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
log=${OFFROAD_SETUP_LOG:-${TMPDIR:-/tmp}/offroad-setup.log}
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
