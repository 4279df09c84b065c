# The two set-up commands (make run, make test) and the other entry points; each installs what is missing.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
TEST_PACKAGES = xvfb binutils-mingw-w64-x86-64 desktop-file-utils appstream dpkg-dev file

.PHONY: deps test-deps run build test bench dev fuzz memcheck package clean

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

test: test-deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: build
	scripts/run-benchmarks.sh build/release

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

clean:
	rm -rf build
