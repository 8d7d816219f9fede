#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite: once in the
# normal build and once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages $BUILD_PACKAGES $RUN_PACKAGES $TEST_PACKAGES
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIZOREA_SANITIZE=ON -DMIZOREA_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"

# The tests that print through a real queue find it here. Without one they
# are skipped (and reported as skipped), except under CI, where a skip would
# pass unseen: there the run fails, and so do those tests.
status=0
no_queue=""
if queues=$(ensure_pdf_queue); then
    { read -r queue; read -r margin_queue || true; } <<<"$queues"
    export MIZOREA_CUPS_QUEUE="$queue"
    # The queue whose printable area has margins (see ensure_margin_queue).
    if [ -n "$margin_queue" ]; then
        export MIZOREA_CUPS_MARGIN_QUEUE="$margin_queue"
    elif [ "${CI:-}" = true ]; then
        no_queue="error: no CUPS queue with margins to print through (see above); its test fails"
        echo "$no_queue" >&2
        status=1
    else
        echo "warning: no CUPS queue with margins (see above); its test is skipped" >&2
    fi
elif [ "${CI:-}" = true ]; then
    no_queue="error: no CUPS queue to print through (see above); the printing tests fail"
    echo "$no_queue" >&2
    status=1
else
    echo "warning: no CUPS queue to print through (see above); the printing tests are skipped" >&2
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
echo "== tests (sanitizers) =="
ctest --test-dir build-asan --output-on-failure -j "$jobs" || status=1
echo "== tests =="
ctest --test-dir build --output-on-failure -j "$jobs" || status=1
[ -z "$no_queue" ] || echo "$no_queue" >&2
exit $status
