# Top-level entry points. `make run` and `make test` do all the set-up on a fresh Debian/Ubuntu machine.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
GENERATOR  ?= Ninja
FUZZ_SECONDS ?= 20

.PHONY: all deps configure build run test test-unit test-asan test-fuzz bench install clean

all: build

deps:
	@./deps/install.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD)

run: deps build
	./$(BUILD)/bin/kelvara

test: deps build test-unit test-asan test-fuzz

test-unit:
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

# The core and the CLI again, under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan:
	cmake -S . -B $(ASAN_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DKELVARA_GUI=OFF -DKELVARA_SANITIZE=ON
	cmake --build $(ASAN_BUILD)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j2

# A short libFuzzer run of every fuzz target (clang).
test-fuzz:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DKELVARA_GUI=OFF -DKELVARA_FUZZ=ON -DKELVARA_TESTS=OFF
	cmake --build $(FUZZ_BUILD) --target fuzzers
	./fuzz/run-all.sh $(FUZZ_BUILD)/bin $(FUZZ_SECONDS)

bench: build
	./bench/run-all.sh $(BUILD)/bin

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
