#!/usr/bin/env bash
# Runs one fuzz target: scripts/fuzz.sh fields|list|record|ini|base64|cp932 [SECONDS]
# Builds with clang's libFuzzer (and ASan/UBSan) in build-fuzz, seeds the
# corpus from the shared fixtures (each data line also as an input of its own)
# and keeps what it finds in build-fuzz/artifacts/TARGET/. A crashing input
# belongs in tests/fuzz/regressions/TARGET/ once the fault is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:?target: fields list record ini base64 cp932}"
seconds="${2:-600}"
. scripts/packages.sh
ensure_packages $BUILD_PACKAGES clang
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMIZOREA_FUZZ=ON -DMIZOREA_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "fuzz-$target"

fixtures="../shared/fixtures"
corpus="build-fuzz/corpus/$target"
artifacts="build-fuzz/artifacts/$target"
mkdir -p "$corpus" "$artifacts"
if [ -z "$(ls -A "$corpus")" ]; then
    find "$fixtures" -type f -exec cp {} "$corpus/" \;
    cp tests/fixtures/*.csv "$corpus/"
    for f in "$fixtures"/*.csv "$fixtures"/edge/*.csv tests/fixtures/*.csv; do
        split -l 1 -d -a 3 "$f" "$corpus/line-$(basename "$f" .csv)-"
    done
    cp tests/fuzz/regressions/"$target"/* "$corpus/" 2>/dev/null || true
fi
exec "build-fuzz/tests/fuzz/fuzz-$target" "$corpus" -artifact_prefix="$artifacts/" \
    -max_total_time="$seconds" -max_len=65536 -print_final_stats=1
