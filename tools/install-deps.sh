#!/usr/bin/env bash
# Installs the Debian packages the build, the content pack and the tests need.
# As root it runs apt-get; otherwise it prints the one line to run.
set -euo pipefail
PKGS=(build-essential cmake pkg-config clang libclang-rt-14-dev
      libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
      nlohmann-json3-dev libfontconfig-dev fonts-noto-cjk
      libgtest-dev libgmock-dev libbenchmark-dev lame xvfb xauth desktop-file-utils
      emscripten node-acorn nodejs chromium)
# The browser tests' npm packages, into tests/web/node_modules from its lockfile (npm comes with
# Node.js; Debian's own npm package clashes with some Node.js builds, so it is not asked for here).
npm_packages() {
  local web
  web="$(dirname "$0")/../tests/web"
  [ -d "$web/node_modules/puppeteer-core" ] && return 0
  if ! command -v npm >/dev/null 2>&1; then
    echo "No npm (it comes with Node.js): the browser tests will be skipped"
    return 0
  fi
  echo "Installing the browser tests' npm packages (tests/web)"
  (cd "$web" && npm ci --no-audit --no-fund --loglevel=error)
}
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  npm_packages
  exit 0
fi
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
  npm_packages
else
  echo "Missing Debian packages. Run:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
