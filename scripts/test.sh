#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Quenfor developers
#
# Checks the formatting first (seconds, so it fails fast); builds everything;
# runs the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/) and a short bounded run of every libFuzzer target
# (build-fuzz/); then every test of the normal build through CTest (windows
# offscreen), so that the output ends with CTest's summary.
# QUENFOR_FUZZ_SECONDS sets the length of each fuzz run.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
raiz=$PWD
export QT_QPA_PLATFORM=offscreen

fail() { echo "quenfor test: FAILED: $*" >&2; exit 1; }

echo "== Formatting (.clang-format)"
bash scripts/setup.sh --packages
bash scripts/check-format.sh || fail "some files are not laid out as .clang-format says (listed above)"
bash scripts/setup.sh
inicio=$SECONDS

echo "== Tests under AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/)"
if [ ! -f build-asan/CMakeCache.txt ]; then
  cmake --preset asan >/dev/null || fail "configuring the sanitizer build (cmake --preset asan) failed"
fi
cmake --build build-asan -j2 >/dev/null || {
  cmake --build build-asan -j1 2>&1 | tail -n 40 >&2
  fail "the sanitizer build (build-asan/) does not compile"
}
# Any sanitizer report ends the test process with an error, so CTest counts
# it as a failed test.
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Graphviz and fontconfig keep some memory until the process ends; the batch
# tool's picture commands reach both, so their leaks are listed as not ours.
export LSAN_OPTIONS=suppressions=$raiz/scripts/lsan.supp
asan_comun=abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
(cd build-asan && ASAN_OPTIONS=$asan_comun:detect_leaks=1 ctest --output-on-failure -j2 -LE 'ui|package') \
  || fail "a test failed or a sanitizer reported an error in build-asan/ (see the output above)"
# The package is built and checked once, from build/ (a sanitized binary
# needs the sanitizer's run-time libraries, which no user installs).
# Qt and fontconfig keep allocations alive until the process ends, which the
# leak checker would report; the window tests (label ui) run without it but
# with every other check.
(cd build-asan && ASAN_OPTIONS=$asan_comun:detect_leaks=0 ctest --output-on-failure -j2 -L ui) \
  || fail "a window test failed or a sanitizer reported an error in build-asan/ (see the output above)"
unset UBSAN_OPTIONS LSAN_OPTIONS

segundos=${QUENFOR_FUZZ_SECONDS:-20}
echo "== Fuzz targets, ${segundos} s each (build-fuzz/)"
if [ ! -f build-fuzz/CMakeCache.txt ]; then
  cmake --preset fuzz >/dev/null || fail "configuring the fuzz build (cmake --preset fuzz) failed"
fi
cmake --build build-fuzz -j2 --target quenfor_fuzz >/dev/null || {
  cmake --build build-fuzz -j1 --target quenfor_fuzz 2>&1 | tail -n 40 >&2
  fail "the fuzz targets (build-fuzz/) do not compile"
}
for objetivo in problema conversion validacion formato cli distribucion tabla observaciones parametrico; do
  # The fuzzer adds the inputs it finds to the corpus it is given, so it
  # works on a copy outside the repository.
  carpeta=$(mktemp -d "${TMPDIR:-/tmp}/quenfor-fuzz-$objetivo.XXXXXX")
  cp -r "fuzz/corpus/$objetivo" "$carpeta/corpus"
  if (cd "$carpeta" && "$raiz/build-fuzz/fuzz/fuzz_$objetivo" -max_total_time="$segundos" -rss_limit_mb=2048 \
        -timeout=10 -artifact_prefix="$carpeta/" "$carpeta/corpus" >"$carpeta/log" 2>&1); then
    echo "fuzz_$objetivo: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$carpeta/log" || echo done)"
    rm -rf "$carpeta"
  else
    tail -n 60 "$carpeta/log" >&2
    fail "fuzz_$objetivo found an input that crashes, hangs or trips a sanitizer; the input and the log are in $carpeta"
  fi
done

echo "== Tests (build/), after $((SECONDS - inicio)) s of sanitizer and fuzz runs"
# The results also go to build/ctest-junit.xml, for whatever reads JUnit reports.
(cd build && ctest --output-on-failure -j2 --output-junit ctest-junit.xml) || fail "the test suite failed in build/"
