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
# Where the program will find its files: a remembered working file that still
# exists, else the one beside the executable.
settings="${XDG_CONFIG_HOME:-$HOME/.config}/Velkaro Inc./Mizorea.ini"
remembered() {
    local v
    v="$(grep -i -m1 "^$1=" "$settings" 2>/dev/null | cut -d= -f2- | tr -d '\r' || true)"
    if [ -n "$v" ] && [ -f "$v" ]; then echo "$v"; else echo "$prefix/$2"; fi
}
if grep -qi -m1 '^UserPass=.' "$settings" 2>/dev/null; then
    password="the password prompt asks for the password set in the program"
else
    password="no password is set yet: press OK at the prompt"
fi
echo "Mizorea: data file $(remembered FileData 児童データ.csv)," \
    "print settings $(remembered FilePrint 印刷設定.ini), settings $settings;" \
    "$password."
exec "$prefix/mizorea" "$@"
