# Set-up and everyday commands; the build itself is CMake's.
#
# Only the commands that promise a set-up install packages (deps, run, test, bench, fuzz, deb);
# `make`, `make build` and `make install` never do: they only say what is missing.
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DESTDIR ?=
# Where install-files takes the binaries from.
BUILD_DIR ?= build
# Where `make deb` leaves the Debian packages.
DEB_DIR ?= build/deb

# What `make install` puts under $(DESTDIR)$(PREFIX); `make uninstall` removes exactly these.
# One line per program: the binary $(BUILD_DIR)/<name> and its manual page packaging/<name>.<section>.
PROGRAM_PAGES = \
	vantrel.6 \
	vantrel-asm.1 \
	vantrel-dis.1 \
	vantrel-run.1
bindir = $(PREFIX)/bin
mandir = $(PREFIX)/share/man
appdir = $(PREFIX)/share/applications
mimedir = $(PREFIX)/share/mime
icondir = $(PREFIX)/share/icons/hicolor/scalable/apps
metainfodir = $(PREFIX)/share/metainfo
# The programs carry a table made from the CHIP-8 program database, whose MIT notice goes with them.
docdir = $(PREFIX)/share/doc/vantrel
APP_ID = io.github.vantrel.Vantrel
page_path = $(mandir)/man$(subst .,,$(suffix $(1)))/$(1)
INSTALLED = $(foreach page,$(PROGRAM_PAGES),$(bindir)/$(basename $(page)) $(call page_path,$(page))) \
	$(appdir)/vantrel.desktop $(mimedir)/packages/vantrel.xml $(icondir)/vantrel.svg \
	$(metainfodir)/$(APP_ID).metainfo.xml \
	$(docdir)/chip-8-database/LICENSE.md

# Our own builds treat warnings as errors; a plain CMake build does not.
CONFIGURE = cmake -S . -DVANTREL_WERROR=ON

.PHONY: all deps deps-build build run test test-unit test-sanitize test-tsan test-fuzz test-package fuzz \
	fuzz-build bench deb clean install install-files uninstall refresh-desktop-caches

all: build

deps:
	@sh tools/deps.sh install build test deb

deps-build:
	@sh tools/deps.sh install build

# The programs, and the tests too wherever their packages are installed.
build:
	@sh tools/deps.sh check build
	$(CONFIGURE) -B build -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build build -j$(JOBS)

# Builds only what it runs: vantrel and the demo.
run: deps-build
	$(CONFIGURE) -B build -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build build -j$(JOBS) --target vantrel program_demo
	./build/vantrel build/programs/demo.ch8

# Every test twice: once as built with g++, once built with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer; the tests of threads that
# share state under ThreadSanitizer; then a minute of fuzzing, and the Debian
# packages built and checked.
# It carries on after a failing leg and ends with one line summing all of them.
test: deps
	@sh tools/run-tests.sh $(MAKE) test-unit test-sanitize test-tsan test-fuzz test-package

# The tests of the Debian packages (label "package", tests/package/) build them first, and so
# have a leg of their own: test-unit leaves them out.
test-unit: deps
	$(CONFIGURE) -B build -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DVANTREL_TESTS=ON
	cmake --build build -j$(JOBS)
	ctest --test-dir build --output-on-failure -j$(JOBS) -LE '^package$$'

# They build the packages from a copy of the tree, not from build/, so nothing else is built.
test-package: deps
	$(CONFIGURE) -B build -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DVANTREL_TESTS=ON
	ctest --test-dir build --output-on-failure -j$(JOBS) -L '^package$$' --no-tests=error

# A sanitizer report ends a process with status 86, never with the 1 that
# vantrel itself uses, so a test that expects status 1 cannot pass on a crash.
# Leaks are checked, except inside SDL (tools/lsan-suppressions.txt). Death
# tests re-run their binary instead of forking it, since a fork taken while
# SDL's timer thread runs can leave the leak checker waiting on a lock forever.
# The window tests (E2E.*) run vantrel on an X server, where SDL loads X11,
# D-Bus and Mesa, whose own leaks carry no stack to suppress them by: only
# those run without the leak check.
SANITIZE_ENV = GTEST_DEATH_TEST_STYLE=threadsafe \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan-suppressions.txt:print_suppressions=0
test-sanitize: deps
	CC=clang CXX=clang++ $(CONFIGURE) -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVANTREL_SANITIZE=ON \
		-DVANTREL_TESTS=ON
	cmake --build build-asan -j$(JOBS)
	status=0; \
	$(SANITIZE_ENV) ASAN_OPTIONS=exitcode=86 \
		ctest --test-dir build-asan --output-on-failure -j$(JOBS) -E '^E2E\.' || status=1; \
	$(SANITIZE_ENV) ASAN_OPTIONS=exitcode=86:detect_leaks=0 \
		ctest --test-dir build-asan --output-on-failure -j$(JOBS) -R '^E2E\.' || status=1; \
	exit $$status

# The tests of state that threads share (the sound's exchange between the
# machine's thread and SDL's audio thread), built with clang under
# ThreadSanitizer: a data race fails its test with status 86, and so does any
# report at all (halt_on_error), the first one printed with both stacks.
test-tsan: deps
	CC=clang CXX=clang++ $(CONFIGURE) -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DVANTREL_TSAN=ON \
		-DVANTREL_TESTS=ON
	cmake --build build-tsan -j$(JOBS) --target tsan_tests
	TSAN_OPTIONS=exitcode=86:halt_on_error=1:second_deadlock_stack=1 \
		ctest --test-dir build-tsan --output-on-failure -j$(JOBS)

# The fuzz targets, built with clang, libFuzzer and both sanitizers: the
# interpreter (vantrel_fuzz), the disassembler's round trip
# (vantrel_dis_fuzz), the debugger's language (vantrel_debug_fuzz) and the
# parsers of outside input (fuzz/fuzz_targets.h).
# Each runs on its own working copy of the seeds in build-fuzz/ (fuzz/corpus*
# stay as committed) and leaves any crashing input in build-fuzz/findings,
# which belongs in tests/fuzz/regressions/ (the debugger's in
# tests/debug/regressions/) once understood.
FUZZ_SECONDS ?= 600
FUZZ_TEST_SECONDS ?= 60
FUZZ_DIS_SECONDS ?= 120
FUZZ_DIS_TEST_SECONDS ?= 15
FUZZ_PARSER_SECONDS ?= 60
FUZZ_PARSER_TEST_SECONDS ?= 5
FUZZ_RUN = cd build-fuzz && ./vantrel_fuzz -max_len=3584 -timeout=10 -print_final_stats=1 \
	-artifact_prefix=findings/ corpus
FUZZ_DIS_RUN = cd build-fuzz && ./vantrel_dis_fuzz -max_len=3584 -timeout=10 -print_final_stats=1 \
	-artifact_prefix=findings/dis- corpus-dis
# The parsers' targets, each <name>:<longest input>: the binary vantrel_<name>_fuzz, its seeds
# from fuzz/corpus-<name>/ (the assembler's: the sources in fuzz/corpus/) worked on in
# build-fuzz/corpus-<name>; the command-line targets (*args) also take fuzz/command_line.dict.
FUZZ_PARSERS = keys:4096 options:256 asm:8192 png:65536 args:1024 run_args:1024 tool_args:1024
FUZZ_PARSER_TARGETS = $(foreach p,$(FUZZ_PARSERS),vantrel_$(firstword $(subst :, ,$(p)))_fuzz)
# $(call fuzz_parsers,seconds): each parser's target in turn for that long.
fuzz_parsers = cd build-fuzz && for parser in $(FUZZ_PARSERS); do \
	name=$${parser%%:*}; dict=; case $$name in *args) dict=-dict=../fuzz/command_line.dict;; esac; \
	./vantrel_$${name}_fuzz -max_len=$${parser\#\#*:} -timeout=10 -print_final_stats=1 $$dict \
		-artifact_prefix=findings/$$name- -max_total_time=$(1) corpus-$$name || exit 1; \
	done
# The debugger's symbol reader and command parser (vantrel_debug_fuzz), on the
# seeds of fuzz/corpus-debug.
FUZZ_DEBUG_SECONDS ?= 120
FUZZ_DEBUG_TEST_SECONDS ?= 10
FUZZ_DEBUG_RUN = cd build-fuzz && ./vantrel_debug_fuzz -max_len=4096 -timeout=10 -print_final_stats=1 \
	-artifact_prefix=findings/debug- corpus-debug

fuzz-build: deps
	CC=clang CXX=clang++ $(CONFIGURE) -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DVANTREL_SANITIZE=ON -DVANTREL_FUZZ=ON -DVANTREL_TESTS=OFF
	cmake --build build-fuzz -j$(JOBS) --target vantrel_fuzz vantrel_dis_fuzz vantrel_debug_fuzz \
		$(FUZZ_PARSER_TARGETS)
	mkdir -p build-fuzz/corpus build-fuzz/corpus-dis build-fuzz/findings
	cp fuzz/corpus/*.ch8 build-fuzz/corpus/
	cp fuzz/corpus/*.ch8 build-fuzz/corpus-dis/
	for parser in $(FUZZ_PARSERS); do name=$${parser%%:*}; mkdir -p build-fuzz/corpus-$$name; \
		if [ $$name = asm ]; then cp fuzz/corpus/*.asm build-fuzz/corpus-asm/; \
		else cp fuzz/corpus-$$name/* build-fuzz/corpus-$$name/; fi; done
	mkdir -p build-fuzz/corpus-debug
	cp fuzz/corpus-debug/* build-fuzz/corpus-debug/

fuzz: fuzz-build
	$(FUZZ_RUN) -max_total_time=$(FUZZ_SECONDS)
	$(FUZZ_DIS_RUN) -max_total_time=$(FUZZ_DIS_SECONDS)
	$(call fuzz_parsers,$(FUZZ_PARSER_SECONDS))
	$(FUZZ_DEBUG_RUN) -max_total_time=$(FUZZ_DEBUG_SECONDS)

test-fuzz: fuzz-build
	$(FUZZ_RUN) -max_total_time=$(FUZZ_TEST_SECONDS)
	$(FUZZ_DIS_RUN) -max_total_time=$(FUZZ_DIS_TEST_SECONDS)
	$(call fuzz_parsers,$(FUZZ_PARSER_TEST_SECONDS))
	$(FUZZ_DEBUG_RUN) -max_total_time=$(FUZZ_DEBUG_TEST_SECONDS)

# Google Benchmark figures for the hot paths, built optimised, then whole-process
# figures of vantrel in a window of a private Xvfb (docs/benchmarks.md).
bench: deps
	$(CONFIGURE) -B build-bench -DCMAKE_BUILD_TYPE=Release -DVANTREL_BENCH=ON -DVANTREL_TESTS=OFF
	cmake --build build-bench -j$(JOBS)
	for b in build-bench/bench/*/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done
	sh tools/bench-process.sh build-bench

# The Debian packages vantrel and vantrel-tools, and the source package, in $(DEB_DIR)
# (tools/build-deb.sh).
deb:
	@sh tools/deps.sh install build deb
	sh tools/build-deb.sh $(DEB_DIR) $(JOBS)

clean:
	rm -rf build build-asan build-bench build-fuzz build-tsan

install: build
	@$(MAKE) --no-print-directory install-files

# Installs the binaries in $(BUILD_DIR) as they are, without building them first.
install-files:
	install -d $(sort $(dir $(addprefix $(DESTDIR),$(INSTALLED))))
	$(foreach page,$(PROGRAM_PAGES),\
		install -m 755 $(BUILD_DIR)/$(basename $(page)) $(DESTDIR)$(bindir)/$(basename $(page)) && \
		install -m 644 packaging/$(page) $(DESTDIR)$(call page_path,$(page)) &&) true
	install -m 644 packaging/vantrel.desktop $(DESTDIR)$(appdir)/vantrel.desktop
	install -m 644 packaging/vantrel-mime.xml $(DESTDIR)$(mimedir)/packages/vantrel.xml
	install -m 644 packaging/vantrel.svg $(DESTDIR)$(icondir)/vantrel.svg
	install -m 644 packaging/vantrel.metainfo.xml $(DESTDIR)$(metainfodir)/$(APP_ID).metainfo.xml
	install -m 644 third_party/chip-8-database/LICENSE.md $(DESTDIR)$(docdir)/chip-8-database/LICENSE.md
	@$(MAKE) --no-print-directory refresh-desktop-caches

uninstall:
	rm -f $(addprefix $(DESTDIR),$(INSTALLED))
	@$(MAKE) --no-print-directory refresh-desktop-caches

# The MIME and desktop-entry caches are rebuilt only for a live install; under DESTDIR they are
# the package manager's business, and rebuilding them there would leave files we did not install.
refresh-desktop-caches:
	@if [ -z "$(DESTDIR)" ]; then \
		if [ -d $(mimedir)/packages ] && command -v update-mime-database >/dev/null; then \
			update-mime-database $(mimedir); fi; \
		if [ -d $(appdir) ] && command -v update-desktop-database >/dev/null; then \
			update-desktop-database -q $(appdir); fi; \
	fi
