# make play  - set up, build, make the content pack, start the game in a window
# make test  - set up, build, run every test (normal build, the ASan/UBSan build, the browser build)
# make build - only build
# make web   - the browser version as a static site in build-web/site (make serve-web to try it)
# make install [PREFIX=/usr/local] [DESTDIR=...] - build, then install the game, its content pack,
#   desktop entry and icons; make uninstall [PREFIX=...] [DESTDIR=...] removes them again
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
WEB_BUILD ?= build-web
PREFIX ?= /usr/local

.PHONY: deps build play test test-fast test-asan test-web web serve-web fuzz-long monkey-long bench install uninstall clean

deps:
	@tools/install-deps.sh

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

play: deps build
	./$(BUILD)/kormath

test: deps build test-fast test-asan test-web

test-fast:
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The sanitizer build (clang, so that the libFuzzer targets build there too) shares the content
# pack of the normal build.
test-asan: build
	CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKORMATH_SANITIZE=ON \
	  -DKORMATH_FUZZ=ON -DKORMATH_BUILD_CONTENT=OFF -DKORMATH_CONTENT_DIR=$(abspath $(BUILD))/content >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(abspath tests/lsan.supp) \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Longer fuzzing runs (not part of make test).
fuzz-long: test-asan
	cmake --build $(ASAN_BUILD) --target fuzz-long

# A longer monkey run in the sanitizer build (not part of make test).
monkey-long: test-asan
	KORMATH_MONKEY_EVENTS=200000 $(ASAN_BUILD)/tests/kormath-tests --gtest_filter='Seeds/MonkeyTest.*'

bench: build
	./$(BUILD)/kormath-bench
	tools/test-web.sh $(BUILD) $(WEB_BUILD) --bench

# The browser version (Emscripten) and its tests in headless Chromium; the tests skip, with a
# message, when Emscripten or Chromium is missing.
web: build
	tools/build-web.sh $(BUILD) $(WEB_BUILD)

serve-web: web
	node tools/serve-web.mjs $(WEB_BUILD)/site

test-web: build
	tools/test-web.sh $(BUILD) $(WEB_BUILD)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# What install puts in place, and the icon sizes of the theme.
ICON_SIZES := 16 24 32 48 64 128 256
uninstall:
	rm -f "$(DESTDIR)$(PREFIX)/bin/kormath" "$(DESTDIR)$(PREFIX)/share/applications/kormath.desktop"
	rm -rf "$(DESTDIR)$(PREFIX)/share/kormath"
	for s in $(ICON_SIZES); do rm -f "$(DESTDIR)$(PREFIX)/share/icons/hicolor/$${s}x$${s}/apps/kormath.png"; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WEB_BUILD)
