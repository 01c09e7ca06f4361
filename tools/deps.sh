#!/usr/bin/env bash
# Installs the Debian packages the build needs, or says how when not run as root.
# Sourced by tools/play and tools/test; takes the extra packages a command needs.
set -euo pipefail

momsday_packages=(cmake ninja-build g++ pkg-config nlohmann-json3-dev libstb-dev libbullet-dev libsdl2-dev libgl-dev)
# The tests also draw the desktop host's pictures on a virtual X server with software OpenGL.
momsday_test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri)
# The fuzz targets (tools/fuzz) need clang with its libFuzzer and sanitizer runtimes.
momsday_fuzz_packages=(clang-14 libclang-rt-14-dev)
# The Debian package (tools/package, and its test) names its dependencies by dpkg-shlibdeps;
# the install test checks the desktop entry with desktop-file-validate.
momsday_package_packages=(dpkg-dev desktop-file-utils)

momsday_ensure_packages() {
  local wanted=("${momsday_packages[@]}" "$@") missing=() pkg
  for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Some packages are missing. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
}
