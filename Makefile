# The two commands of the README. The build itself is CMake + Ninja.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/asan

.PHONY: setup run build test bench clean

setup:
	@bash scripts/setup

build: setup
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE_DIR) -j $(JOBS)

# Only what the program runs: itself, the updater and the page reader it starts and the bundle
# resources (help documents, translations), not the tests and benchmarks.
run: setup
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target marquillo marquillo-updater marquillo-pagereader marquillo_resources
	$(RELEASE_DIR)/bin/marquillo

# Sanitized build; every test runs headless with private XDG folders so that
# nothing touches the real user's data.
test: setup
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMQ_SANITIZE=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	bash scripts/run-tests $(TEST_DIR) $(JOBS)

bench: build
	bash bench/run $(RELEASE_DIR)

clean:
	rm -rf build
