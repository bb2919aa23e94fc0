# make run   builds the release engine and starts it on this terminal
# make test  builds everything and runs every test
BUILD_DIR := build/release
CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=Release

.PHONY: all build run test clean

all: build

build:
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR)

run: build
	./$(BUILD_DIR)/orvex

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure

clean:
	rm -rf build
