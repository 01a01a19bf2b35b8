# Set-up and everyday commands; the build itself is CMake's.
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps build run test test-unit test-sanitize bench clean

all: build

deps:
	@sh tools/install-deps.sh

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build build -j$(JOBS)

run: build
	./build/vantrel build/programs/demo.ch8

# Every test twice: once as built with g++, once built with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer.
test: test-unit test-sanitize

test-unit: build
	ctest --test-dir build --output-on-failure -j$(JOBS)

test-sanitize: deps
	CC=clang CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVANTREL_SANITIZE=ON
	cmake --build build-asan -j$(JOBS)
	ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-asan --output-on-failure -j$(JOBS)

# Google Benchmark figures for the hot paths, built optimised.
bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVANTREL_BENCH=ON -DVANTREL_TESTS=OFF
	cmake --build build-bench -j$(JOBS)
	for b in build-bench/bench/*/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

clean:
	rm -rf build build-asan build-bench
