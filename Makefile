# Everything starts here: each target installs what is missing first, for its
# profile of tools/setup.sh (build and run: only what they need).
PRESET ?= default
PROFILE ?= run

# The targets share set-up and the Linux build tree (the Windows build takes its
# generators from there), so make runs them one after another even under -j;
# each build runs in parallel inside.
.NOTPARALLEL:

.PHONY: setup build windows-build run test test-sanitize fuzz package windows package-windows release release-check bench bench-windows format tidy clean

setup:
	@tools/setup.sh $(PROFILE)

build: setup
	@cmake --preset $(PRESET) $(TESTS)
	@cmake --build --preset $(PRESET)

# Only what running vorle needs: the tests and benchmarks a configured test
# tree also holds are left for make build and make test.
run: setup
	@cmake --preset $(PRESET) $(TESTS)
	@cmake --build --preset $(PRESET) --target vorle
	./build/bin/vorle

# The tests are configured whenever their packages are there; make test
# insists on them. The Linux and the Windows tests run at the same time (the
# Wine tests mostly wait); each preset's summary ends its own lines.
test: PROFILE = test
test: TESTS = -DVORLE_TESTS=ON
test: build windows-build
	@status=0; ctest --preset $(PRESET) & linux=$$!; \
	ctest --preset windows || status=1; \
	wait $$linux || status=1; exit $$status

# Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer (clang).
test-sanitize: PROFILE = test
test-sanitize: setup
	@cmake --preset sanitize
	@cmake --build --preset sanitize
	ctest --preset sanitize

# libFuzzer targets, in the same tree (the core and the generated code it
# shares with the tests are compiled once), in build-sanitize/bin; run one with e.g.
#   build-sanitize/bin/request_handler_fuzz -max_total_time=600
fuzz: PROFILE = test
fuzz: setup
	@cmake --preset sanitize
	@cmake --build --preset fuzz

# A Debian package in build-package/, with the package-kind marker set to DEB.
package: PROFILE = package
package: setup
	@cmake --preset package
	@cmake --build --preset package
	cd build-package && cpack -G DEB

# The Windows executable in build-win/bin/ (vorle.exe and vorle.pdb), cross-built
# with clang + lld; the build-time tools come from the Linux build.
windows: PROFILE = windows
windows: setup windows-build

windows-build:
	@cmake --preset default $(TESTS)
	@cmake --build --preset default --target frelt-gen frelt-embed
	@cmake --preset windows
	@cmake --build --preset windows

# The Windows Installer package (build-win/vorle-<version>.msi), with the
# package-kind marker MSI.
package-windows: PROFILE = windows
package-windows: setup windows-build
	@cmake --build --preset windows --target package-msi

# A release of the checked-out commit in dist/: vorle.exe and vorle.pdb, the
# installer, the Debian package, the source archive and SHA256SUMS. The tree
# must be its commit, unchanged.
release: PROFILE = release
release: setup
	@tools/release.sh clean-check
	@$(MAKE) --no-print-directory package package-windows
	@tools/release.sh

# Two releases of the commit, from clones in folders of other names and
# lengths built one after the other, compared file by file (slow: two whole builds).
release-check:
	@tools/release-check.sh

# Size against the Linux executable (and where the room goes), start to the dialog against a minimal
# Win32 program (under Wine).
bench-windows: PROFILE = test
bench-windows: build windows-build
	/usr/bin/python3 bench/win/size_bench.py build-win/bin/vorle.exe build/bin/vorle build-win/bin/vorle.map
	/usr/bin/python3 bench/win/dialog_bench.py build-win/bin/vorle.exe build-win/bin/minimal_dialog.exe

bench: PROFILE = test
bench: TESTS = -DVORLE_TESTS=ON
bench: build
	@failed=""; for b in build/bin/*_bench; do \
		if [ -x "$$b" ] && ! "$$b"; then failed="$$failed $${b##*/}"; fi; \
	done; \
	if [ -n "$$failed" ]; then echo "bench: failed:$$failed" >&2; exit 1; fi

format: PROFILE = test
format: setup
	@git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

tidy: PROFILE = test
tidy: TESTS = -DVORLE_TESTS=ON
# The build trees compile several sources to a file; tidy checks each source
# on its own, with its batch's command (tools/unity_compile_db.py).
tidy: build windows-build
	@/usr/bin/python3 tools/unity_compile_db.py build build/per-source
	@/usr/bin/python3 tools/unity_compile_db.py build-win build-win/per-source
	@git ls-files 'frelt/*.cpp' 'native/*.cpp' ':!frelt/win32/*' ':!frelt/core/platform/windows/*' \
		| xargs clang-tidy -p build/per-source --quiet
	@git ls-files 'frelt/win32/*.cpp' 'frelt/core/platform/windows/*.cpp' 'tests/win/*.cpp' \
		'bench/win/*.cpp' | xargs clang-tidy -p build-win/per-source --quiet

clean:
	rm -rf build build-sanitize build-package build-win dist
