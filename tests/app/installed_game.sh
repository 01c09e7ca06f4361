#!/usr/bin/env bash
# The game as a user gets it, played headless for a few frames from a working folder of
# no meaning to it:
#   installed_game.sh BUILD_DIR            installed by `cmake --install` into a folder
#   installed_game.sh BUILD_DIR --package  unpacked from the Debian package CPack makes
# Exits 77 (skipped) for the package when this machine lacks the tools to make one.
set -euo pipefail
build=$1
kind=${2:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "$*" >&2; exit 1; }

if [ "$kind" = --package ]; then
  for tool in dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "skipped: no $tool (package dpkg-dev)"; exit 77; }
  done
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/package" >"$tmp/cpack.log" 2>&1 || fail "$(cat "$tmp/cpack.log")"
  deb=$(echo "$tmp"/package/momsday_*.deb)
  [ -f "$deb" ] || fail "cpack made no package: $(cat "$tmp/cpack.log")"
  depends=$(dpkg-deb --field "$deb" Depends)
  for library in libsdl2-2.0-0 libbullet libgl1 libopengl0 libstb0 libstdc++6; do
    [[ "$depends" == *"$library"* ]] || fail "the package does not name $library: Depends: $depends"
  done
  dpkg-deb --extract "$deb" "$tmp/root"
else
  cmake --install "$build" --component game --prefix "$tmp/root/usr" >/dev/null
fi
prefix=$tmp/root/usr

for file in bin/momsday share/momsday/build.json share/doc/momsday/README.md share/applications/momsday.desktop \
            share/icons/hicolor/{48x48,128x128,256x256}/apps/momsday.png; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
entry=$prefix/share/applications/momsday.desktop
grep -qx 'Icon=momsday' "$entry" || fail "the desktop entry names another icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "the desktop entry is not valid"
fi

mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
game=$prefix/bin/momsday
"$game" --help | grep -qF -- "--assets DIR       the asset folder (default $prefix/share/momsday)" ||
  fail "the installed game does not take its own assets: $("$game" --help | grep -- --assets)"
env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$tmp/data" "$game" --headless --frames 5 >run.txt ||
  fail "the installed game did not play: $(tail -5 run.txt)"
grep -q 'scene 0 "Splash" is live' run.txt || fail "the installed game did not load its first scene: $(head -5 run.txt)"
"$game" --validate || fail "the installed assets do not validate"
echo "the installed game plays${kind:+ from its package}"
