#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in its data directory: the folder TR_DATA_DIR
# names, as it is, or else the project's own data/, written by the forge when it is missing or older than
# the forge (scripts/data-dir.sh). Before any of it, a user who cannot write the build folder or a data/ the
# forge must write is told so, with the way that works.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/data-dir.sh"

build="$root/build/release"
play_check_folders "$root" "$build"
"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTR_TESTS=OFF -DTR_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

data="$(play_data_dir "$root" "$build/tessera-forge")"
cd "$data"
exec "$build/tessera-rush"
