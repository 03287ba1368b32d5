# SPDX-License-Identifier: GPL-3.0-or-later
# The front door: `make run` builds and starts the program, `make test` builds and runs every test,
# `make install` installs it under PREFIX, `make package` builds a .deb, `make fuzz` runs each fuzz
# target for FUZZ_SECONDS, `make wheel-table` remakes the table of known wheels. Each installs the
# Debian packages it needs first. For a developer: `make dev` and `make check-one T=test_x` (the
# one-file loop), `make format` and `make format-check`.

JOBS ?= 2
MAKEFLAGS += --no-print-directory
RELEASE_DIR := build/release
TEST_DIR := build/test
PLAIN_DIR := build/plain
BENCH_DIR := build/bench
FUZZ_DIR := build/fuzz
DEV_DIR := build/dev
DEV_SANITIZE ?= OFF
FUZZ_SECONDS ?= 30
PREFIX ?= /usr/local

WINDOWS_DIR := build/windows
# Qt for Windows: unpacked from this tarball when it is given, else built from Debian's sources once.
KAVRO_WINDOWS_QT ?=
export KAVRO_WINDOWS_QT

.PHONY: run test bench bench-build fuzz deps release install package clean dev dev-configure check-one format format-check \
	windows windows-test windows-package wheel-table

deps:
	@scripts/install-deps

release: deps
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DKAVRO_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(RELEASE_DIR) -j$(JOBS)

run: release
	@scripts/run-kavro $(RELEASE_DIR)/src/kavro

# DESTDIR, when set, is put before PREFIX, as packagers expect.
install: release
	@cmake --install $(RELEASE_DIR) --prefix "$(PREFIX)"

package: release
	@cmake --build $(RELEASE_DIR) --target package

# The tests run under AddressSanitizer and UndefinedBehaviorSanitizer. The test of an import under an
# address-space limit runs a plain kavro-cli, since a sanitized program cannot run under one (nor import
# its 64 MB in reasonable time); built at -O1 without debug information and as a unity build, it costs a
# fraction of Release.
test: deps
	@cmake -S . -B $(PLAIN_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" \
		-DKAVRO_UNITY_BUILD=ON -DKAVRO_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(PLAIN_DIR) -j$(JOBS) --target kavro-cli
	@cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DKAVRO_SANITIZE=ON >/dev/null
	@cmake --build $(TEST_DIR) -j$(JOBS)
	@KAVRO_PLAIN_CLI="$(CURDIR)/$(PLAIN_DIR)/src/kavro-cli" ctest --test-dir $(TEST_DIR) --output-on-failure -j$(JOBS)

# The benchmarks built only, as CI does so that they keep building.
bench-build: deps
	@cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DKAVRO_BUILD_TESTS=OFF -DKAVRO_BUILD_BENCH=ON >/dev/null
	@cmake --build $(BENCH_DIR) -j$(JOBS)

bench: bench-build
	@for b in $(BENCH_DIR)/bench/bench_*; do if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b" || exit 1; fi; done

# The table of known wheels in data/wheels/, remade by the program's own searches: WHEEL_SECONDS a shape,
# JOBS at a time; a shape keeps its held wheel unless the new one is smaller, and data/wheels/times.csv
# records each run's size and time. The search runs from a copy of kavro-cli, so building on is safe.
WHEEL_SECONDS ?= 600
wheel-table: release
	@mkdir -p build/wheel-table && cp $(RELEASE_DIR)/src/kavro-cli build/wheel-table/kavro-cli
	@scripts/make-wheel-table build/wheel-table/kavro-cli $(WHEEL_SECONDS) $(JOBS)

# The readers of outside input under libFuzzer, built with clang, each run from its seeds.
fuzz: deps
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DKAVRO_BUILD_TESTS=OFF -DKAVRO_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j$(JOBS) --target fuzz_all
	@scripts/run-fuzz $(FUZZ_DIR) $(FUZZ_SECONDS)

# The three programs for 64-bit Windows, cross-built with MinGW-w64 (tests included, as windows-test
# runs them).
windows:
	@scripts/install-deps --windows
	@qt=$$(JOBS=$(JOBS) scripts/windows-qt) && \
		cmake -S . -B $(WINDOWS_DIR) -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake \
		-DCMAKE_BUILD_TYPE=Release -DKAVRO_UNITY_BUILD=ON -DCMAKE_PREFIX_PATH="$$qt" -DQT_HOST_PATH=/usr \
		-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >/dev/null
	@cmake --build $(WINDOWS_DIR) -j$(JOBS)

# The tests under Wine, each through scripts/wine-run, after a wineserver is started for them all; the
# installer's test among them. A test that fails is run once more: under a heavily loaded machine Wine
# has been seen to stall a window test's timers (a held spinner that does not repeat within 5 s), which
# a second run does not meet; a test that fails twice fails.
windows-test: windows
	@cmake --build $(WINDOWS_DIR) --target windows_package >/dev/null
	@scripts/windows-wine-setup $(CURDIR)/$(WINDOWS_DIR)/wine
	@status=0; ctest --test-dir $(WINDOWS_DIR) --output-on-failure -j$(JOBS) --repeat until-pass:2 || status=$$?; \
		WINEPREFIX=$(CURDIR)/$(WINDOWS_DIR)/wine/prefix wineserver -k 2>/dev/null || true; exit $$status

# KAVRO-1.2-setup.exe and KAVRO-1.2-win64.zip in build/windows.
windows-package: windows
	@cmake --build $(WINDOWS_DIR) --target windows_package

# The developer's build: Debug, file by file (no unity build), so that a touched file recompiles alone;
# without sanitizers unless DEV_SANITIZE=ON. `make check-one T=test_analysis` builds one test (and what it
# needs) there and runs it.
dev-configure:
	@[ -f $(DEV_DIR)/CMakeCache.txt ] || cmake -S . -B $(DEV_DIR) -DCMAKE_BUILD_TYPE=Debug \
		-DKAVRO_UNITY_BUILD=OFF -DKAVRO_SANITIZE=$(DEV_SANITIZE) >/dev/null

dev: deps dev-configure
	@cmake --build $(DEV_DIR) -j$(JOBS)

check-one: dev-configure
	@[ -n "$(T)" ] || { echo "make check-one T=test_name (one of tests/)"; exit 2; }
	@cmake --build $(DEV_DIR) -j$(JOBS) --target $(T)
	@ctest --test-dir $(DEV_DIR) -R '^$(T)$$' --output-on-failure

# Every C++ file of the project, as .clang-format has it: `format` rewrites them in place,
# `format-check` fails naming each file that differs.
FORMAT_FILES = $(shell find src tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)

format: deps
	@clang-format -i $(FORMAT_FILES)

format-check: deps
	@bad=0; for f in $(FORMAT_FILES); do \
		clang-format --dry-run --Werror "$$f" 2>/dev/null || { echo "$$f differs from .clang-format"; bad=1; }; \
	done; exit $$bad

clean:
	rm -rf build
