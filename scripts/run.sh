#!/usr/bin/env bash
# Installs what is missing, builds, installs the program into ~/Mizorea (its
# data files live beside the executable and survive a rebuild) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages $BUILD_PACKAGES $RUN_PACKAGES
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target mizorea mizorea-tool
prefix="${MIZOREA_HOME:-$HOME/Mizorea}"
cmake --install build --prefix "$prefix" >/dev/null
exec "$prefix/mizorea" "$@"
