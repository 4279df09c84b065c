# The two set-up commands (make run, make test) and the other entry points; each installs what is missing.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
# The dialogs are read through AT-SPI itself: its bus (at-spi2-core), a session bus of their own
# (dbus-run-session) and the Python client; the modal dialogs' title bars under openbox, read with xprop
# and xwininfo (x11-utils).
TEST_PACKAGES = xvfb weston qt6-wayland binutils-mingw-w64-x86-64 desktop-file-utils appstream dpkg-dev file lintian \
	man-db xdotool at-spi2-core dbus-daemon python3-pyatspi openbox x11-utils

WINDOWS_PACKAGES = g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 googletest
# Wine's own fonts and X extensions are only recommended by its packages; the dialogs need them.
WINE_PACKAGES = wine wine64 xvfb fonts-wine libxrender1 libxrandr2 libxi6 libxcursor1 libxinerama1 \
	libxcomposite1 libxfixes3
WINDOWS_PACKAGE_TOOLS = nsis zip unzip
# The browser edition: Debian's emscripten (with its node), the font tools that cut the page's font; the
# tests add GoogleTest's sources and Debian's chromium, driven by playwright-core from npm.
WEB_PACKAGES = emscripten nodejs cmake ninja-build make python3 python3-fonttools python3-brotli fonts-dejavu-core
# Firefox ESR too, which the end-to-end run also loads the program in, and WebKitGTK's driver and
# MiniBrowser with a headless X server, where it works every design by the keyboard.
WEB_TEST_PACKAGES = $(WEB_PACKAGES) googletest chromium firefox-esr webkit2gtk-driver xvfb
WEB_PORT ?= 8023

.PHONY: deps test-deps run build test bench dev fuzz memcheck package clean windows test-windows bench-windows \
	windows-package web run-web web-package test-web bench-web

deps:
	@scripts/install-deps.sh

test-deps:
	@scripts/install-deps.sh $(TEST_PACKAGES)

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

run: build
	build/release/varnholt

dev: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

# CTest shows a skipped test only as "Skipped"; the reasons are printed after its summary.
test: test-deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	status=0; ctest --preset asan -j $(JOBS) || status=$$?; scripts/skip-reasons.sh build/asan; exit $$status

# Every edition's benchmarks (Linux, Windows under Wine, the browser edition), then all goal lines together.
bench: build
	scripts/run-all-benchmarks.sh

fuzz:
	@scripts/install-deps.sh clang-14 libclang-rt-14-dev
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	scripts/run-fuzzers.sh build/fuzz $(FUZZ_SECONDS)

memcheck:
	@scripts/install-deps.sh valgrind
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)
	scripts/memcheck.sh build/dev

# The Debian package from the release build: build/release/varnholt_<version>_<arch>.deb. CPack computes the
# library dependencies with dpkg-shlibdeps (dpkg-dev), which needs the file utility.
package: build
	@scripts/install-deps.sh dpkg-dev file
	cd build/release && cpack --config CPackConfig.cmake

# The Windows edition, cross-built with mingw-w64: build/windows/varnholt.exe, no Qt, linked statically.
windows:
	@scripts/install-deps.sh --only cmake ninja-build make $(WINDOWS_PACKAGES)
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)

# The two Windows downloads in build/windows: varnholt-<version>-win64-setup.exe (NSIS) and
# varnholt-<version>-win64.zip.
windows-package: windows
	@scripts/install-deps.sh --only $(WINDOWS_PACKAGE_TOOLS)
	cmake --preset windows
	cmake --build --preset windows --target windows_package

# The test runner built for Windows and run under Wine on a headless X server; then the two downloads,
# installed, started and removed again under Wine.
test-windows: windows windows-package
	@scripts/install-deps.sh --only cmake ninja-build make $(WINDOWS_PACKAGES) $(WINE_PACKAGES)
	cmake --preset windows-test
	cmake --build --preset windows-test -j $(JOBS)
	scripts/check-windows-exe.sh build/windows/varnholt.exe
	scripts/test-windows.sh build/windows-test
	scripts/test-windows-e2e.sh build/windows-test build/windows/varnholt.exe
	cmake --build --preset windows --target varnholt_package_check
	scripts/test-windows-packages.sh build/windows

# The Windows benchmarks, measured in one run under Wine: start-up and peak memory beside a bare Win32
# window, and the slowest dialog opened and closed.
bench-windows:
	@scripts/install-deps.sh --only cmake ninja-build make $(WINDOWS_PACKAGES) $(WINE_PACKAGES)
	cmake --preset windows-bench
	cmake --build --preset windows-bench -j $(JOBS)
	scripts/run-benchmarks-windows.sh build/windows-bench

# The browser edition: build/web/, the folder a user puts on any static host.
web:
	@scripts/install-deps.sh --only $(WEB_PACKAGES)
	cmake --preset web
	cmake --build --preset web -j $(JOBS)

# Serves build/web/ on this machine only (a page opened from the file system cannot load WebAssembly).
run-web: web
	@echo "Varnholt im Browser: http://127.0.0.1:$(WEB_PORT)/ (Strg+C beendet)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build/web

# build/varnholt-<version>-web.zip: the folder build/web/ as a zip.
web-package: web
	cmake --build --preset web --target web_package

# The lint of the page's script (ESLint, eslint.config.mjs), the platform layer's contract suite inside
# the page in headless Chromium, the placement and fit tests once more on two small screens, where dialogs
# are drawn smaller (a narrow one and a short one), then the page's own end-to-end driver, the designs in
# WebKit (on a headless X server).
test-web: web
	@scripts/install-deps.sh --only $(WEB_TEST_PACKAGES)
	@command -v npm >/dev/null || scripts/install-deps.sh --only npm
	npm ci --no-audit --no-fund
	node_modules/.bin/eslint
	cmake --preset web-test
	cmake --build --preset web-test -j $(JOBS)
	node tests/web/run-contract.mjs build/web-test
	VARNHOLT_WEB_SCREEN=800x400 node tests/web/run-contract.mjs build/web-test \
	  '--gtest_filter=ScreenPlacement.*:ButtonFaces.*:DialogLook.EveryTemplateIsRenderedAndEveryTextFitsItsControl'
	VARNHOLT_WEB_SCREEN=1280x330 node tests/web/run-contract.mjs build/web-test \
	  '--gtest_filter=ScreenPlacement.*:ButtonFaces.*:DialogLook.EveryTemplateIsRenderedAndEveryTextFitsItsControl'
	cmake --preset web-assert
	cmake --build --preset web-assert -j $(JOBS)
	node tests/web/run-contract.mjs build/web-assert
	node tests/web/e2e.mjs build/web
	scripts/on-display.sh node tests/web/webkit.mjs build/web
	node tests/web/deploy.mjs build/web

# The browser edition's benchmarks, measured in one run in headless chromium: the main window's start-up
# beside a bare page with the same title bar and menu, a dialog from its key press, and what a first
# visit loads, before and after gzip.
bench-web: web
	scripts/run-benchmarks-web.sh build/web

clean:
	rm -rf build
