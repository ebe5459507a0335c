# Top-level entry points. `make run` and `make test` do all the set-up on a fresh Debian/Ubuntu machine.
# Each build folder is configured by its preset in CMakePresets.json (default, asan, fuzz, windows).
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 20
WIN_BUILD  ?= build-windows

.PHONY: all deps deps-windows configure build run test test-unit test-asan test-fuzz windows windows-installer \
        test-windows bench \
        install package clean

all: build

deps:
	@./deps/install.sh

# The MinGW-w64 cross compiler and Wine.
deps-windows:
	@./deps/install.sh deps/windows-packages.txt

$(BUILD)/build.ninja:
	cmake --preset default -B $(BUILD)

configure: $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD)

# The desktop program and what it is built from, no more: the tests are built by `make test`.
run: deps configure
	cmake --build $(BUILD) --target kelvara
	./$(BUILD)/bin/kelvara

test: deps build test-unit test-asan test-fuzz

test-unit:
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

# The core and the CLI again, under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan:
	cmake --preset asan -B $(ASAN_BUILD)
	cmake --build $(ASAN_BUILD)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j2

# A short libFuzzer run of every fuzz target (clang).
test-fuzz:
	cmake --preset fuzz -B $(FUZZ_BUILD)
	cmake --build $(FUZZ_BUILD) --target fuzzers
	./fuzz/run-all.sh $(FUZZ_BUILD)/bin $(FUZZ_SECONDS)

# kelvara-cli.exe and the core tests, cross-built into $(WIN_BUILD)/bin/.
$(WIN_BUILD)/build.ninja: | deps-windows
	cmake --preset windows -B $(WIN_BUILD) -DKELVARA_LINUX_CLI=$(abspath $(BUILD))/bin/kelvara-cli

windows: deps deps-windows $(WIN_BUILD)/build.ninja
	cmake --build $(WIN_BUILD)

# The Windows downloads: $(WIN_BUILD)/kelvara-<version>-windows-x64.msi and .zip.
windows-installer: deps deps-windows $(WIN_BUILD)/build.ninja
	cmake --build $(WIN_BUILD) --target windows-dist

# The Windows tests under Wine, in the build tree's own prefix (made once). One wineserver, started before
# the build's test discovery, serves every program, so that each does not pay Wine's start-up; it is
# stopped by its prefix at the end, pass, fail or interrupt. The desktop program's windows are drawn on a
# virtual X display, started first (Wine's processes take the display they start with) and stopped last,
# by its process id. The Linux build's kelvara-cli is the reference that the Windows one is checked
# against. wine-run starts Wine so that it does not end at start. No test is run twice: a failure is
# a fault to find.
test-windows: deps build deps-windows $(WIN_BUILD)/build.ninja
	@wine_run=$(abspath $(WIN_BUILD))/wine-run; \
	display_pid=$(abspath $(WIN_BUILD))/xvfb.pid; \
	trap '$$wine_run --server-stop; $(CURDIR)/cmake/virtual-display.sh --stop $$display_pid' EXIT; \
	DISPLAY=$$($(CURDIR)/cmake/virtual-display.sh --start $$display_pid) && export DISPLAY && \
	$$wine_run --server-start && \
	cmake --build $(WIN_BUILD) && \
	cd $(WIN_BUILD) && ctest --output-on-failure -j2

bench: deps build
	cmake --build $(BUILD) --target benchmarks
	./bench/run-all.sh $(BUILD)/bin

install: deps build
	cmake --install $(BUILD)

# A Debian package of both programs and their files, $(BUILD)/kelvara_<version>_<arch>.deb (CPack).
package: deps build
	cmake --build $(BUILD) --target package

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WIN_BUILD)
