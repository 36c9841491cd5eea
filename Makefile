# The two front doors: `make play` runs the game, `make test` builds and runs every test.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 300
WEB_BUILD  ?= build-web
OFFROAD_WEB_PREFIX ?= $(CURDIR)/.cache/web/prefix
WEB_PORT   ?= 8000
# Debian's emscripten finds its acorn (node-acorn) only through NODE_PATH.
WEB_ENV    := NODE_PATH=/usr/share/nodejs

.PHONY: setup build build-asan build-fuzz fuzz play test soak bench clean web web-deps web-serve test-web bench-web

setup:
	@bash scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOFFROAD_WERROR=ON $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-asan: setup
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOFFROAD_WERROR=ON -DOFFROAD_SANITIZE=ON -DOFFROAD_BENCH=OFF $(CMAKE_ARGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

# The fuzz harnesses (fuzz/) in their own tree, built with clang under ASan and UBSan.
build-fuzz: setup
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DOFFROAD_FUZZ=ON -DOFFROAD_BENCH=OFF $(CMAKE_ARGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers

# Runs every harness for FUZZ_SECONDS (FUZZ_JOBS workers each); a crash fails the target.
fuzz: build-fuzz
	@bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

play: build
	@bash scripts/play.sh $(BUILD)/offroad

# Both desktop trees' tests, then the page's in a real browser (test-web).
test: build build-asan
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-web

# The whole game killed 2,000 times mid-session (make test kills it 200 times).
soak: build
	@cd $(BUILD) && OFFROAD_RUNNER=$$PWD/offroad OFFROAD_KILL_ROUNDS=2000 ./test_platform_store --gtest_filter='ProgramKill.*'

bench: build
	@for b in $(BUILD)/bench_*; do $$b; done

# The browser build's libraries (emscripten builds of Debian's source packages, into .cache/web),
# emscripten, chromium and the browser tests' npm packages: only what is missing.
web-deps:
	@bash scripts/setup.sh --web

# The game for the browser: emscripten's build of the game and its page into $(WEB_BUILD), with
# the libraries of OFFROAD_WEB_PREFIX.
web: web-deps
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DOFFROAD_WEB=ON -DCMAKE_BUILD_TYPE=Release \
	  "-DCMAKE_CXX_FLAGS_RELEASE=-Os -DNDEBUG" -DOFFROAD_WEB_PREFIX=$(OFFROAD_WEB_PREFIX) >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# The page in Debian's chromium as a phone (tests/web/run.mjs): the test server's own tests, then
# the page's; screenshots in $(WEB_BUILD)/test-shots/.
test-web: web
	@node --test tests/web/lib/
	@node tests/web/run.mjs --build $(WEB_BUILD)

# Page open to menu, frame times under the autopilot, transfer size gzipped.
bench-web: web
	@node tests/web/run.mjs --bench --build $(WEB_BUILD)

# Serves $(WEB_BUILD) on http://127.0.0.1:$(WEB_PORT)/ (.wasm with its own MIME type).
web-serve:
	@python3 scripts/web/serve.py $(WEB_BUILD) $(WEB_PORT)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
