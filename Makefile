# The two everyday commands: `make run` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
CMAKE_FLAGS := -DQUILL_WERROR=ON
# Rebuilds after a branch switch or a second checkout reuse objects when ccache is installed.
CMAKE_FLAGS += $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Ninja everywhere; a build folder that another generator made is configured afresh.
CONFIGURE = { grep -qs '^CMAKE_GENERATOR:INTERNAL=Ninja$$' $(1)/CMakeCache.txt || rm -rf $(1)/CMakeCache.txt $(1)/CMakeFiles; } && \
  cmake -S . -B $(1) -G Ninja -DCMAKE_BUILD_TYPE=$(2) $(CMAKE_FLAGS) $(3) >/dev/null

.PHONY: all deps build run test test-plain test-asan test-tsan test-fuzz fuzz bench clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	@$(call CONFIGURE,build,RelWithDebInfo,)
	@cmake --build build -j $(JOBS)

# Only what the player needs (with the game-server simulator it starts), on one line of
# progress; a failed build shows its errors. The player goes the whole start-up road against
# quillborne-sim on a free loopback port (which also serves the sample's next server version for
# the version check) up to the quit, then starts a second time on the same data root.
run: deps
	@$(call CONFIGURE,build,RelWithDebInfo,)
	@scripts/build-progress.sh build $(JOBS) quillborne
	@./build/player/quillborne

test-plain: build
	@cd build && ctest -j $(JOBS) --output-on-failure

# The whole suite once more under AddressSanitizer + UndefinedBehaviorSanitizer.
test-asan: deps
	@$(call CONFIGURE,build-asan,Debug,-DQUILL_SANITIZE=address)
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest -j $(JOBS) --output-on-failure

# The tests that cross threads (suites named *Threads) under ThreadSanitizer.
test-tsan: deps
	@$(call CONFIGURE,build-tsan,Debug,-DQUILL_SANITIZE=thread)
	@cmake --build build-tsan -j $(JOBS)
	@cd build-tsan && TSAN_OPTIONS=halt_on_error=1:suppressions=$(CURDIR)/tests/tsan.supp ctest -j $(JOBS) --output-on-failure -R 'Threads\.'

# Every fuzz target once over its seeds and past findings (clang, libFuzzer, ASan + UBSan in build-fuzz/).
test-fuzz: deps
	@JOBS=$(JOBS) scripts/fuzz.sh regress

test: test-plain test-asan test-tsan test-fuzz

# Every fuzz target for FUZZ_SECONDS (default 60) each, JOBS at a time, then its figures.
FUZZ_SECONDS ?= 60
fuzz: deps
	@JOBS=$(JOBS) FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz.sh run

bench: deps
	@$(call CONFIGURE,build-release,Release,-DQUILL_BENCH=ON -DQUILL_TESTS=OFF -DQUILL_DEBUG_CONSOLE=ON)
	@cmake --build build-release -j $(JOBS) --target quill_bench
	@./build-release/bench/quill_bench

clean:
	@rm -rf build build-asan build-tsan build-release build-fuzz
