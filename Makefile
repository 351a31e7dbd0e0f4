# Everything starts here: each target installs what is missing first.
PRESET ?= default

.PHONY: setup build run test test-sanitize fuzz package bench format tidy clean

setup:
	@tools/setup.sh

build: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)

run: build
	./build/bin/vorle

test: build
	ctest --preset $(PRESET)

# Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: setup
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize
	ctest --preset sanitize

# libFuzzer targets (clang) in build-fuzz/bin; run one with e.g.
#   build-fuzz/bin/request_handler_fuzz -max_total_time=600
fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz

# A Debian package in build-package/, with the package-kind marker set to DEB.
package: setup
	@cmake --preset package >/dev/null
	@cmake --build --preset package
	cd build-package && cpack -G DEB

bench: build
	@for b in build/bin/*_bench; do [ -x "$$b" ] && "$$b"; done; true

format:
	@git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

tidy: build
	@git ls-files 'frelt/*.cpp' 'native/*.cpp' | xargs clang-tidy -p build --quiet

clean:
	rm -rf build build-sanitize build-fuzz build-package
