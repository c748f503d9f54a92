# Thin wrapper around CMake. The two commands a new user needs:
#   make run    install what is missing, build the release configuration, start Quillby
#   make test   install what is missing, build the sanitized test configuration, run every test
# Others: make build, make bench, make fuzz, make install PREFIX=..., make docs,
#         make package, make clean

BUILD_DIR   ?= build
TEST_DIR    := $(BUILD_DIR)/test
RELEASE_DIR := $(BUILD_DIR)/release
FUZZ_DIR    := $(BUILD_DIR)/fuzz
PREFIX      ?= /usr/local
JOBS        ?= $(shell nproc)
CMAKE_GEN   := -G Ninja

.PHONY: all run test build bench fuzz install docs package deps clean

all: build

deps:
	@scripts/install-deps

$(TEST_DIR)/build.ninja: | deps
	cmake -S . -B $(TEST_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQB_SANITIZE=ON -DQB_WERROR=ON

$(RELEASE_DIR)/build.ninja: | deps
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX)

build: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS)

test: deps $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

# Only the program and its bundle: no tests, no benchmarks.
run: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target Quillby
	@scripts/run-quillby $(RELEASE_DIR)

bench: build
	@for b in $(RELEASE_DIR)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done

fuzz:
	@scripts/install-deps fuzz
	cmake -S . -B $(FUZZ_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQB_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	@echo "fuzz targets are in $(FUZZ_DIR)/fuzz/"

install: build
	cmake --install $(RELEASE_DIR) --prefix $(PREFIX)

# The API reference, from the public headers' comments, in build/release/docs/html.
docs: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) --target docs

# The Debian packages quillby, libsupportlib and libsupportlib-dev, in build/release.
package: build
	cd $(RELEASE_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR)
