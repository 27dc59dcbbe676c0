# Thin front door over CMake: `make run` and `make test` set everything up.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_ARGS ?=
SANITIZE_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
WINDOWS_TEST_DIR ?= build-windows-test

.PHONY: all deps configure build run test test-unit check-format test-windows test-sanitize fuzz bench \
	windows clean

all: build

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD_DIR)

run: build
	$(BUILD_DIR)/app/fenquar

# Everything: the layout of the sources, the suite, the Windows build of the
# Qt-free parts under Wine, the same suite under the sanitizers, then a bounded
# fuzz run.
test: check-format test-unit test-windows test-sanitize fuzz

# clang-format over our own C++ sources; `scripts/check-format --fix` lays them out.
check-format: deps
	scripts/check-format

test-unit: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure

# calc, the curve core and fenquar-batch (without the report) built with MinGW-w64
# and run under Wine: GoogleTest is cross-built once into the cache, the Wine
# prefix made once (scripts/wine-run).
test-windows: deps
	scripts/build-windows-gtest
	scripts/build-windows-libs
	cmake -S . -B $(WINDOWS_TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
		-DCMAKE_FIND_ROOT_PATH="$$(scripts/build-windows-gtest | tail -1)" \
		-DFENQUAR_BUILD_UI=OFF -DFENQUAR_BUILD_REPORT=OFF -DFENQUAR_BUILD_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(WINDOWS_TEST_DIR)
	ctest --test-dir $(WINDOWS_TEST_DIR) --output-on-failure

# AddressSanitizer + UndefinedBehaviorSanitizer; any report fails its test.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFENQUAR_SANITIZE=ON \
		-DFENQUAR_BUILD_BENCH=OFF
	cmake --build $(SANITIZE_DIR)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir $(SANITIZE_DIR) --output-on-failure -LE 'x11|package'

# libFuzzer over the number conversions, the calculations and the reading of a curve
# file, FUZZ_SECONDS per target.
fuzz: deps
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_COMPILER=clang++ -DFENQUAR_FUZZ=ON -DFENQUAR_BUILD_UI=OFF \
		-DFENQUAR_BUILD_CLI=OFF -DFENQUAR_BUILD_TESTS=OFF -DFENQUAR_BUILD_BENCH=OFF \
		-DFENQUAR_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build $(FUZZ_DIR)
	ctest --test-dir $(FUZZ_DIR) --output-on-failure -j2

bench: build
	$(BUILD_DIR)/bench/fenquar_bench
	$(BUILD_DIR)/bench/fenquar_window_bench
	$(BUILD_DIR)/bench/batch_bench
	@echo "peak memory (KiB): bare window $$($(BUILD_DIR)/bench/window_memory bare)," \
		"Fenquar $$($(BUILD_DIR)/bench/window_memory fenquar)"

# Fenquar-setup.exe and a portable zip for Windows, checked under Wine; not
# part of `make test` (its Qt build takes half an hour the first time).
windows:
	scripts/make-windows

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(WINDOWS_TEST_DIR)
