#!/usr/bin/env bash
# The browser tests (or, with --bench, the browser measurements) of the web build, in the system's
# headless Chromium: tools/test-web.sh NATIVE_BUILD_DIR WEB_BUILD_DIR [--bench]
# Skips with a message, and succeeds, when Emscripten, Chromium or the test's npm packages are
# missing (tools/install-deps.sh installs them).
set -euo pipefail
native=${1:-build}
out=${2:-build-web}
mode=${3:-}
skip() {
  echo "SKIP web tests: $*"
  exit 0
}
command -v emcc >/dev/null 2>&1 || skip "no emcc (Debian package emscripten; run tools/install-deps.sh)"
command -v node >/dev/null 2>&1 || skip "no node (Debian package nodejs)"
chromium=${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
[ -n "$chromium" ] || skip "no chromium on PATH (Debian package chromium; or set CHROMIUM)"
[ -d tests/web/node_modules/puppeteer-core ] || skip "puppeteer-core is not installed (cd tests/web && npm ci)"
tools/build-web.sh "$native" "$out"
export CHROMIUM=$chromium
if [ "$mode" = --bench ]; then
  site=$out/site
  printf 'web: kormath.wasm %s bytes, kormath.js %s bytes, content.pack %s bytes\n' \
    "$(stat -c %s "$site/kormath.wasm")" "$(stat -c %s "$site/kormath.js")" "$(stat -c %s "$site/content.pack")"
  timeout 600 node tests/web/web_test.mjs "$site" "$native/kormath" "$out/test" --bench
  if [ -x "$native/kormath-bench" ]; then
    "$native/kormath-bench" --benchmark_filter='game/startup' 2>&1 | grep -E '^ *(start-up|same,)' |
      sed 's/^ */native: /' || true
  fi
else
  timeout 600 node tests/web/web_test.mjs "$out/site" "$native/kormath" "$out/test"
fi
