# Thin wrapper over CMake: `make run` starts the program, `make test` runs every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test clean deps-build deps-test

all: build

# The Debian packages each command needs, installed when missing (scripts/install-deps).
deps-build:
	@scripts/install-deps build
deps-test:
	@scripts/install-deps test

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release

build: deps-build $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@$(BUILD_DIR)/roofspan

test: deps-test build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR)

# --- Static checks ---
# `make lint`: the include graph without cycles (scripts/include-graph), no variable of
# the program that outlives its call and may change (scripts/mutable-statics), then clang-tidy
# (checks in .clang-tidy) and cppcheck over every file of this tree that the compile
# commands CMake writes name (the program, the drawing module, the tests, the fuzz
# targets, the benchmarks) and every header of the tree they include.
LINT_DIR ?= build-lint
.PHONY: lint
lint:
	@scripts/install-deps lint
	scripts/include-graph
	cmake -S . -B $(LINT_DIR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
	  -DROOFSPAN_FUZZ=ON >/dev/null
	scripts/mutable-statics $(LINT_DIR)
	run-clang-tidy -p $(LINT_DIR) -j $(JOBS) -quiet -header-filter='^$(CURDIR)/' '^$(CURDIR)/'
	cppcheck --project=$(LINT_DIR)/compile_commands.json --std=c++20 --library=googletest \
	  --enable=warning,performance,portability --inline-suppr --error-exitcode=1 -q -j $(JOBS) \
	  --suppress=missingIncludeSystem --suppress='*:/usr/*'
# --- end of static checks ---
