#!/usr/bin/env bash
# Builds the browser version into a static site: tools/build-web.sh NATIVE_BUILD_DIR WEB_BUILD_DIR
# The native build makes the content pack; Emscripten (Debian's emscripten) compiles the game;
# the site lands in WEB_BUILD_DIR/site.
set -euo pipefail
native=${1:-build}
out=${2:-build-web}
if ! command -v emcc >/dev/null 2>&1; then
  echo "web: emcc not found; install Debian's emscripten and node-acorn (tools/install-deps.sh)" >&2
  exit 1
fi
# Emscripten's JS optimizer needs acorn, which Debian installs as a node module.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs:/usr/lib/nodejs}
emcmake cmake -S web -B "$out/cmake" -DCMAKE_BUILD_TYPE=Release \
  -DKORMATH_GENERATED_DIR="$(cd "$native" && pwd)/generated" >/dev/null
cmake --build "$out/cmake" -j "${JOBS:-$(nproc)}"
node tools/web-site.mjs "$out/cmake" "$native/content" "$out/site"
