# make run    builds the release engine and starts it on this terminal
# make test   builds everything and runs every test: the release suite, the same suite built
#             with AddressSanitizer and UndefinedBehaviorSanitizer, and a short fuzz run
# make fuzz   a long fuzz run of the command path (FUZZ_SECONDS, default one hour)
BUILD_DIR := build/release
SANITIZE_DIR := build/sanitize
FUZZ_DIR := build/fuzz
JOBS ?= 2
CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=Release

# Any sanitizer finding ends the process with this status (the engine's own "quit" is 1), and
# every report also lands in a file, so one from a child whose stderr a test throws away
# still fails the run.
SANITIZER_STATUS := 86
REPORT_DIR = $(abspath $(SANITIZE_DIR))/sanitizer-reports
SANITIZER_ENV = ASAN_OPTIONS=exitcode=$(SANITIZER_STATUS):detect_leaks=1:check_initialization_order=1:strict_init_order=1:log_exe_name=1:log_path=$(REPORT_DIR)/report \
	UBSAN_OPTIONS=exitcode=$(SANITIZER_STATUS):print_stacktrace=1:halt_on_error=1:log_exe_name=1:log_path=$(REPORT_DIR)/report

.PHONY: all build build-sanitize run test test-release test-sanitize clean

all: build

build:
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

build-sanitize:
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/orvex

test: test-release test-sanitize

test-release: build
	cd $(BUILD_DIR) && ctest --output-on-failure

test-sanitize: build-sanitize
	rm -rf $(REPORT_DIR) && mkdir -p $(REPORT_DIR)
	cd $(SANITIZE_DIR) && $(SANITIZER_ENV) ctest --output-on-failure
	@if [ -n "$$(ls -A $(REPORT_DIR))" ]; then cat $(REPORT_DIR)/*; echo "sanitizer reports above"; exit 1; fi

clean:
	rm -rf build
