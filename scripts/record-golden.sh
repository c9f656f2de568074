#!/usr/bin/env bash
# Re-records the golden replays in tests/golden: builds the forge and the simulator, forges the data as
# the test run forges it, records one fight per boss unit from tests/golden/circling.input, plays each
# back once to check that it reproduces, and writes the replays and tests/golden/digests.txt. Nothing in
# the tree changes unless every fight recorded and reproduced.
#
#   scripts/record-golden.sh [BUILD_DIR]    (default build/rel, configured already)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/rel}"
golden="$root/tests/golden"
cmake --build "$build" --target tessera-forge tessera-sim -j "$(nproc)" >/dev/null
build="$(cd "$build" && pwd)"
forge="$build/tessera-forge"
sim="$build/tessera-sim"

# The fights: the unit, its stage (the first in which it is the boss), the frames recorded.
fights=(
    "vt010 0 1800"
    "vt020 8 1800"
    "vt030 2 1800"
    "vt040 18 1800"
    "vt050 14 1800"
    "vt060 6 1800"
    "vt070 4 1800"
    "vt080 24 1800"
    "vt090 10 1800"
    "vt100 29 1800"
    "vt110 22 1800"
    "vt120 12 1800"
    "vt130 28 1800"
    "vt140 26 1800"
    "vt150 20 1800"
    "vt10b 32 1800"
)

work="$(mktemp -d "${TMPDIR:-/tmp}/tr-golden-XXXXXX")"
trap 'rm -rf "$work"' EXIT
"$forge" --no-demos "$work/data" >/dev/null

# One tessera-sim run in a fresh copy of the data (as every test gets one); prints the run's digest, or
# fails with the run's output on an error line or a non-zero exit.
digest_of() {
    local play="$1" out
    shift
    rm -rf "$play" && cp -r "$work/data" "$play"
    if ! out="$("$sim" --data "$play" --digest "$@")" || grep -q '^error: ' <<<"$out"; then
        echo "$out" >&2
        return 1
    fi
    sed -n 's/^digest //p' <<<"$out"
}

# Records and checks one fight into $work/UNIT.grd and $work/UNIT.line.
record() {
    local unit="$1" stage="$2" frames="$3" recorded played
    recorded="$(digest_of "$work/play-$unit" --stage "$stage" --frames "$frames" \
        --input "$golden/circling.input" --record "$work/$unit.grd")" || {
        echo "record-golden: the $unit fight could not be recorded" >&2
        return 1
    }
    played="$(digest_of "$work/play-$unit" --replay "$work/$unit.grd" --frames "$frames")" || {
        echo "record-golden: the $unit fight could not be played back" >&2
        return 1
    }
    if [[ -z "$recorded" || "$recorded" != "$played" ]]; then
        echo "record-golden: the $unit fight plays back differently ($recorded recorded, $played played)" >&2
        return 1
    fi
    rm -rf "$work/play-$unit"
    echo "$unit $stage $frames $recorded" >"$work/$unit.line"
}

pids=()
for fight in "${fights[@]}"; do
    read -r unit stage frames <<<"$fight"
    record "$unit" "$stage" "$frames" &
    pids+=("$!")
done
failed=0
for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
done
if ((failed)); then
    echo "record-golden: nothing was changed" >&2
    exit 1
fi

{
    echo "# unit stage frames digest (of the per-frame state hashes): written by scripts/record-golden.sh"
    for fight in "${fights[@]}"; do
        read -r unit _ <<<"$fight"
        cat "$work/$unit.line"
    done
} >"$work/digests.txt"
for fight in "${fights[@]}"; do
    read -r unit _ <<<"$fight"
    cp "$work/$unit.grd" "$golden/$unit.grd"
done
cp "$work/digests.txt" "$golden/digests.txt"
cat "$golden/digests.txt"
