# make run    builds the release engine and starts it on this terminal
# make test   builds everything and runs every test: the release suite, the same suite built
#             with AddressSanitizer and UndefinedBehaviorSanitizer, the end-to-end sessions
#             against the Windows engines (64- and 32-bit) under wine and the ARM64 engine
#             under emulation, and a short fuzz run
# make fuzz   a long fuzz run of the command path: make fuzz FUZZ_SECONDS=3600 (the default)
# make windows        cross-builds build/windows/orvex.exe, the Windows engine (x86-64)
# make test-windows   the Windows sessions of make test alone
# make windows32      cross-builds build/windows32/orvex.exe, the 32-bit Windows engine (i686)
# make test-windows32 the 32-bit Windows sessions of make test alone
# make arm64          cross-builds build/arm64/orvex, the engine for 64-bit ARM (Linux, Android)
# make test-arm64     the ARM64 sessions of make test alone
# make EXE=PATH [CXX=clang++]   builds the release engine alone and puts it at PATH, as
#                               testing frameworks build an engine (then run "PATH bench")
# make install [PREFIX=/usr/local] [DESTDIR=]   installs the engine as PREFIX/bin/orvex
BUILD_DIR := build/release
SANITIZE_DIR := build/sanitize
WINDOWS_DIR := build/windows
WINDOWS32_DIR := build/windows32
ARM64_DIR := build/arm64
FUZZ_DIR ?= build/fuzz
JOBS ?= 2
CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=Release

# Any sanitizer finding ends the process with this status, which no test takes for the
# engine's own 0 or 1, and prints its report on standard error. (Reports are not sent to
# files: with log_path, GCC's runtime loses UndefinedBehaviorSanitizer's reports.)
SANITIZER_STATUS := 86
SANITIZER_ENV = ASAN_OPTIONS=exitcode=$(SANITIZER_STATUS):detect_leaks=1:check_initialization_order=1:strict_init_order=1 \
	UBSAN_OPTIONS=exitcode=$(SANITIZER_STATUS):print_stacktrace=1:halt_on_error=1

# The fuzzer: one process; the corpus grows in $(FUZZ_DIR)/corpus from the seeds in fuzz/seeds,
# and an input that crashes is saved in $(FUZZ_DIR)/artifacts. The short run of "make test"
# fails on the first crash, leak or hang (an input running over 20 s).
FUZZ_SECONDS ?= 3600
SMOKE_FUZZ_SECONDS ?= 60
FUZZ_BINARY = $(FUZZ_DIR)/fuzz/orvex_fuzz
FUZZ_FLAGS = -max_len=70000 -timeout=20 -rss_limit_mb=4096 -dict=fuzz/orvex.dict \
	-artifact_prefix=$(FUZZ_DIR)/artifacts/ -print_final_stats=1 $(FUZZ_DIR)/corpus fuzz/seeds

.PHONY: all build build-sanitize build-fuzz run test test-release test-sanitize fuzz-smoke fuzz clean \
	windows test-windows windows32 test-windows32 arm64 test-arm64 engine exe install

ifeq ($(EXE),)
all: build
else
all: exe
endif

# The release engine alone, without the tests (so without GoogleTest): for testing frameworks
# and for installing. A folder per compiler (make's own default is g++): a CMake folder keeps
# the compiler it was first configured with.
empty :=
space := $(empty) $(empty)
ENGINE_DIR = build/engine-$(subst /,_,$(subst $(space),_,$(CXX)))

engine:
	cmake -S . -B $(ENGINE_DIR) $(CMAKE_FLAGS) -DCMAKE_CXX_COMPILER=$(CXX) -DBUILD_TESTING=OFF
	cmake --build $(ENGINE_DIR) -j $(JOBS) --target orvex

exe: engine
	@test -n "$(EXE)" || { echo "make exe needs EXE=PATH"; exit 1; }
	cp $(ENGINE_DIR)/orvex$(if $(filter Windows_NT,$(OS)),.exe) $(EXE)

PREFIX ?= /usr/local

install: engine
	install -d $(DESTDIR)$(PREFIX)/bin
	install -m 755 $(ENGINE_DIR)/orvex $(DESTDIR)$(PREFIX)/bin/orvex

build:
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

build-sanitize:
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)

build-fuzz:
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DORVEX_FUZZ=ON -DBUILD_TESTING=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target orvex_fuzz

WINDOWS_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake

windows:
	cmake -S . -B $(WINDOWS_DIR) $(WINDOWS_FLAGS)
	cmake --build $(WINDOWS_DIR) -j $(JOBS) --target orvex

# The engine alone is built (the tests are make test's), and configured only once: the build
# itself configures again when a CMakeLists.txt changes. "quit" ends the engine with status
# 1 and the end of input with 0: both are normal endings, not failures of make.
run:
	@test -f $(BUILD_DIR)/build.ninja || cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target orvex
	@./$(BUILD_DIR)/orvex; status=$$?; test $$status -le 1 || exit $$status

test: test-release test-sanitize test-windows test-windows32 test-arm64 fuzz-smoke

# The suites of the engines built for other systems carry these labels; each runs in its own
# target once its engine is built.
PORT_LABELS := windows|windows32|arm64|web

test-release: build
	cd $(BUILD_DIR) && ctest --output-on-failure -LE '^($(PORT_LABELS))$$'

test-sanitize: build-sanitize
	cd $(SANITIZE_DIR) && $(SANITIZER_ENV) ctest --output-on-failure

# The exe and the relay cross-built, then the sessions of the release build's tests against
# them under wine. One wine server serves every session.
test-windows: build
	cmake -S . -B $(WINDOWS_DIR) $(WINDOWS_FLAGS)
	cmake --build $(WINDOWS_DIR) -j $(JOBS) --target orvex relay
	cd $(BUILD_DIR) && $(CURDIR)/tests/windows/wine.sh with-server $(CURDIR)/$(BUILD_DIR)/wine64 \
		ctest --output-on-failure -L '^windows$$'

# A suite's cross compiler and runner, looked for before anything is built, in the same shell
# line as the suite's commands: $(call port_tools,VARIABLE,suite,program or path...); commands
# Where one is not installed, one line, and the suite is skipped, or fails where the variable
# VARIABLE is set (CI sets it).
port_tools = missing=; for tool in $(3); do command -v $$tool >/dev/null 2>&1 || missing="$$missing $$tool"; done; \
	if [ -n "$$missing" ]; then \
		if [ -n "$${$(1):-}" ]; then echo "not installed:$$missing, and the $(2) tests are required" >&2; exit 1; fi; \
		echo "not installed:$$missing: the $(2) tests are skipped"; exit 0; \
	fi

# The 32-bit Windows engine (i686), for the 32-bit Windows installs still in use. The 64-bit
# suite's flag makes a missing compiler or 32-bit wine a failure in CI.
WINDOWS32_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
WINDOWS32_CXX := i686-w64-mingw32-g++-posix
WINE32 := /usr/lib/wine/wine

windows32:
	cmake -S . -B $(WINDOWS32_DIR) $(WINDOWS32_FLAGS)
	cmake --build $(WINDOWS32_DIR) -j $(JOBS) --target orvex

# The exe and the relay cross-built for i686, their imports read (objdump runs here), then the
# sessions of the release build's tests against them under the 32-bit wine, in a 32-bit wine
# folder of their own (tests/windows/suite32.cmake).
test-windows32: build
	@$(call port_tools,ORVEX_WINE_REQUIRED,32-bit Windows,$(WINDOWS32_CXX) $(WINE32)); \
	set -x; cmake -S . -B $(WINDOWS32_DIR) $(WINDOWS32_FLAGS) && \
	cmake --build $(WINDOWS32_DIR) -j $(JOBS) --target orvex relay && \
	cd $(BUILD_DIR) && ctest --output-on-failure -L '^windows32$$' -R 'WindowsExe' && \
	$(CURDIR)/tests/windows/wine.sh --win32 with-server $(CURDIR)/$(BUILD_DIR)/wine32 \
		ctest --output-on-failure -L '^windows32$$' -E 'WindowsExe'

# The ARM64 engine: static, for ARMv8.0 (Raspberry Pi 3 and later, Android phones, ARM servers).
ARM64_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
	-DBUILD_TESTING=OFF
ARM64_CXX := aarch64-linux-gnu-g++
QEMU_AARCH64 := /usr/bin/qemu-aarch64-static

arm64:
	cmake -S . -B $(ARM64_DIR) $(ARM64_FLAGS)
	cmake --build $(ARM64_DIR) -j $(JOBS) --target orvex

# The ARM64 engine cross-built, then the sessions of the release build's tests against it
# under the emulator (tests/arm64/suite.cmake). The tools are looked for before the build.
test-arm64: build
	@$(call port_tools,ORVEX_ARM64_REQUIRED,ARM64,$(ARM64_CXX) $(QEMU_AARCH64)); \
	set -x; cmake -S . -B $(ARM64_DIR) $(ARM64_FLAGS) && cmake --build $(ARM64_DIR) -j $(JOBS) --target orvex && \
	cd $(BUILD_DIR) && ctest --output-on-failure -L '^arm64$$'

# The fuzzer's progress lines go to a log; its closing figures (and a crash report) are shown.
fuzz-smoke: build-fuzz
	mkdir -p $(FUZZ_DIR)/corpus $(FUZZ_DIR)/artifacts
	@echo "fuzzing the command path for $(SMOKE_FUZZ_SECONDS) s (log: $(FUZZ_DIR)/smoke.log)"
	@if $(FUZZ_BINARY) $(FUZZ_FLAGS) -max_total_time=$(SMOKE_FUZZ_SECONDS) > $(FUZZ_DIR)/smoke.log 2>&1; then \
		grep -a -E '^(stat::|#[0-9]+ +DONE)' $(FUZZ_DIR)/smoke.log; \
	else \
		grep -a -v -E '^#[0-9]+ +(NEW|REDUCE|pulse)' $(FUZZ_DIR)/smoke.log | tail -n 100; \
		echo "the fuzzer found a fault; the input is in $(FUZZ_DIR)/artifacts"; exit 1; \
	fi

fuzz: build-fuzz
	mkdir -p $(FUZZ_DIR)/corpus $(FUZZ_DIR)/artifacts
	$(FUZZ_BINARY) $(FUZZ_FLAGS) -max_total_time=$(FUZZ_SECONDS)

clean:
	rm -rf build
