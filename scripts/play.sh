#!/usr/bin/env bash
# Installs what is missing, builds the game, writes the data directory when it is missing or older than
# the forge, and starts the game in it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTR_TESTS=OFF -DTR_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

data="${TR_DATA_DIR:-$root/data}"
forge="$build/tessera-forge"
if [ -x "$forge" ]; then
    if [ ! -f "$data/.forged" ] || [ "$forge" -nt "$data/.forged" ]; then
        echo "Writing the data directory $data"
        "$forge" "$data"
        touch "$data/.forged"
    fi
else
    mkdir -p "$data"
fi

cd "$data"
exec "$build/tessera-rush"
