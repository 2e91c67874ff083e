# Two commands for a new user: `make run` and `make test`.
# Both first install whatever Debian packages are missing, then configure and build.

BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# What building and running VEXA needs (`make run`).
RUN_PACKAGES := cmake make g++ ninja-build pkg-config \
	qt6-base-dev qt6-base-dev-tools libqt6printsupport6 qt6-qpa-plugins libgl-dev \
	fonts-liberation2 fonts-dejavu-core fontconfig \
	liblcms2-dev \
	libcsv-dev \
	libcli11-dev \
	libsqlite3-dev

# Everything: what the tests, benchmarks, the sanitizer build and the package
# check need beyond that (`make test`, `make check`, `make package-check`).
PACKAGES := $(RUN_PACKAGES) \
	libqt6test6 locales-all \
	libbenchmark-dev \
	poppler-utils \
	clang \
	libclang-rt-14-dev \
	dpkg-dev \
	file \
	desktop-file-utils \
	appstream \
	shared-mime-info \
	libxml2-utils \
	lld \
	groff-base \
	qt6-gtk-platformtheme xvfb xauth

# The build folder uses Ninja when it is installed (RUN_PACKAGES brings it),
# else Makefiles; the check folder always uses Makefiles, CMake's default
# generator, so that every run of CI builds with both generators. A folder
# already configured keeps its generator. ccache is used when it is
# installed, never required.
CCACHE := $(shell command -v ccache 2>/dev/null)
LAUNCHER := $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE))
generator = $$([ -f $(1)/CMakeCache.txt ] || ! command -v ninja >/dev/null || echo -G Ninja)

# `make check` and `make fuzz` use a second build folder: the whole suite and
# the fuzz targets built with clang, AddressSanitizer, UBSan and the checked
# standard library. Optimised a little and with line tables only, which is
# what the sanitizers' reports need, at a fraction of the build time.
CHECK_DIR ?= build-check
CHECK_CXX ?= clang++
FUZZ_SECONDS ?= 60
SANITIZE_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=undefined -D_GLIBCXX_ASSERTIONS
CHECK_ENV := QT_QPA_PLATFORM=offscreen \
	ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
	UBSAN_OPTIONS=print_stacktrace=1

# What `make run` builds (with what they link).
PROGRAMS := vexa vexa-batch

.PHONY: run test build configure programs deps run-deps bench clean check check-build fuzz package package-check

run: programs
	./$(BUILD_DIR)/src/shell/vexa

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Builds every benchmark and runs the quick ones; those over large generated
# files (vexa_batch_bench, vexa_scan_bench, vexa_scan_file_bench) are run by hand.
bench: build
	cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks
	./$(BUILD_DIR)/bench/vexa_bench
	./$(BUILD_DIR)/bench/vexa_results_file_bench
	./$(BUILD_DIR)/bench/vexa_window_bench

# The suite under the sanitizers; the benchmarks built (not run), so that
# they keep compiling; the package.
check: check-build build
	cd $(CHECK_DIR) && $(CHECK_ENV) ctest --output-on-failure -j $(JOBS)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks
	$(MAKE) package-check

fuzz: check-build
	cd $(CHECK_DIR) && $(CHECK_ENV) VEXA_FUZZ_SECONDS=$(FUZZ_SECONDS) \
		ctest -L fuzz --output-on-failure -j $(JOBS) --timeout $$(( $(FUZZ_SECONDS) + 300 ))

check-build: deps
	CMAKE_GENERATOR="Unix Makefiles" cmake -S . -B $(CHECK_DIR) -DCMAKE_CXX_COMPILER=$(CHECK_CXX) \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
		"-DCMAKE_CXX_FLAGS=$(SANITIZE_FLAGS) -fsanitize=fuzzer-no-link" \
		-DBUILD_TESTING=ON -DVEXA_BUILD_FUZZERS=ON -DVEXA_BUILD_BENCHMARKS=OFF $(LAUNCHER)
	cmake --build $(CHECK_DIR) -j $(JOBS)

# The programs and the tests (the benchmarks: `make bench`).
build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

configure: deps
	cmake -S . -B $(BUILD_DIR) $(call generator,$(BUILD_DIR)) -DBUILD_TESTING=ON -DVEXA_BUILD_BENCHMARKS=ON $(LAUNCHER)

# Only vexa and vexa-batch and what they link. A new build folder is set up
# without the tests and benchmarks, which need packages running does not; a
# folder that `make test` set up keeps them (and builds none of them here).
programs: run-deps
	cmake -S . -B $(BUILD_DIR) $(call generator,$(BUILD_DIR)) $(LAUNCHER) \
		$$([ -f $(BUILD_DIR)/CMakeCache.txt ] || echo -DBUILD_TESTING=OFF -DVEXA_BUILD_BENCHMARKS=OFF)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(PROGRAMS)

# The Debian package vexa_<version>_amd64.deb, left in this folder. Builds
# what the build folder is set up for: after `make run` the programs and their
# man pages, after `make test` (as in CI) nothing more.
package: deps programs
	cmake --build $(BUILD_DIR) -j $(JOBS)
	rm -f $(BUILD_DIR)/vexa_*.deb
	cd $(BUILD_DIR) && cpack -G DEB
	cp $(BUILD_DIR)/vexa_*.deb .

# Validates the desktop files, the package's contents, and installs it (as root).
package-check: package
	./tools/check-package.sh $$(ls $(BUILD_DIR)/vexa_*.deb)

run-deps:
	@./tools/install-deps.sh $(RUN_PACKAGES)

deps:
	@./tools/install-deps.sh $(PACKAGES)

clean:
	rm -rf $(BUILD_DIR) $(CHECK_DIR)
