#!/usr/bin/env bash
# Fights every field of every boss unit's NORMAL block at INT32_MIN, INT32_MAX, 0, -1 and 1 in turn (and
# each unit's block as forged), every attack forced, through `tessera-sim --fight` of a build, several
# fights at a time, and lists the fights that logged an error besides the unit's refusal of a value, that
# ended abnormally (a sanitizer's report stops the program) or that had a frame over the budget:
#     scripts/param-sweep.sh BUILD_DIR [UNIT...]
# BUILD_DIR holds tessera-sim and tessera-forge (a Release build for frame times, the sanitizer build for
# the reports). Without units every one is fought. From the environment: FRAMES per fight (20000), JOBS
# (8), BUDGET_MS (2), STOP_MS (20: a fight ends after its first frame over this, since a fight of such
# frames would take hours), VALUES (the values each field is set to in turn, "max min 0 -1 1"). The data is
# forged into BUILD_DIR/param-sweep/data once; each fight's output goes to BUILD_DIR/param-sweep/runs/, the
# table of all to BUILD_DIR/param-sweep/results.txt (unit, field, value, frames played, worst frame in ms,
# exit status, errors logged, attacks the ceiling ended: each may still stand beside the next, and the most
# tasks that stood @ the frame they first did: late in the fight, a pile that may grow on). The status is
# non-zero when a fight was listed.
set -euo pipefail
if [ $# -lt 1 ]; then
    echo "usage: $0 BUILD_DIR [UNIT...]" >&2
    exit 2
fi
build="$(cd "$1" && pwd)"
shift
units=("$@")
if [ ${#units[@]} -eq 0 ]; then
    units=(vt010 vt020 vt030 vt040 vt050 vt060 vt070 vt080 vt090 vt100 vt110 vt120 vt130 vt140 vt150 vt10b)
fi
export FRAMES="${FRAMES:-20000}" BUDGET_MS="${BUDGET_MS:-2}" STOP_MS="${STOP_MS:-20}"
jobs="${JOBS:-8}"
sim="$build/tessera-sim"
out="$build/param-sweep"
data="$out/data"
for tool in "$sim" "$build/tessera-forge"; do
    if [ ! -x "$tool" ]; then
        echo "$tool is missing: build the targets tessera-sim and tessera-forge first" >&2
        exit 2
    fi
done
if [ ! -f "$data/.done" ] || [ "$build/tessera-forge" -nt "$data/.done" ]; then
    rm -rf "$data"
    mkdir -p "$out"
    echo "Forging the data directory $data"
    "$build/tessera-forge" --no-demos "$data" >/dev/null
    touch "$data/.done"
fi
rm -rf "$out/runs"
mkdir -p "$out/runs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# One fight: UNIT FIELD VALUE (FIELD "-" for the block as forged). Prints its row of the table.
fight() {
    local unit="$1" field="$2" value="$3"
    local log="$RUNS/$unit-$field-$value.txt"
    local set=()
    if [ "$field" != "-" ]; then set=(--set "$field=$value"); fi
    local status=0
    "$SIM" --data "$DATA" --fight "$unit" "${set[@]}" --frames "$FRAMES" --stop-over "$STOP_MS" \
        >"$log" 2>&1 || status=$?
    local frames worst errors ceiling tasks
    frames="$(awk '$1 == "frames" { print $2 }' "$log")"
    worst="$(awk '$1 == "worst-frame" { print $2 }' "$log")"
    ceiling="$(awk '$1 == "ceiling-ends" { print $2 }' "$log")"
    tasks="$(awk '$1 == "most-tasks" { print $2 "@" $4 }' "$log")"
    # The unit's refusal of a value it bounds is its rule at work, not an error.
    errors="$(grep '^error: ' "$log" | grep -cv 'パラメータ\[' || true)"
    echo "$unit $field $value ${frames:--} ${worst:--} $status $errors ${ceiling:--} ${tasks:--}"
}
export -f fight
export SIM="$sim" DATA="$data" RUNS="$out/runs"

# The extremes of every unit come first, so that a sweep cut short has seen every unit at them.
list="$out/fights.txt"
: >"$list"
declare -A fields
for unit in "${units[@]}"; do
    fields[$unit]="$("$sim" --data "$data" --fight "$unit" --frames 0 | awk '$1 == "fields" { print $2 }')"
    if [ -z "${fields[$unit]}" ]; then
        echo "no boss unit $unit" >&2
        exit 2
    fi
    echo "$unit - forged" >>"$list"
done
for v in ${VALUES:-max min 0 -1 1}; do
    for unit in "${units[@]}"; do
        for ((f = 0; f < fields[$unit]; ++f)); do
            echo "$unit $f $v" >>"$list"
        done
    done
done
echo "$(wc -l <"$list") fights of $FRAMES frames, $jobs at a time"
xargs -P "$jobs" -L 1 bash -c 'fight "$@"' _ <"$list" | sort -k1,1 -k2,2n >"$out/results.txt"

# The fights over the budget, that ended abnormally or that logged an error.
flagged="$(awk -v budget="$BUDGET_MS" -v frames="$FRAMES" \
    '$5 == "-" || $5 + 0 > budget || $6 != 0 || $7 != 0 || $4 != frames' "$out/results.txt")"
if [ -n "$flagged" ]; then
    echo "unit field value frames worst-ms status errors ceiling-ends most-tasks@frame (logs in $out/runs/)"
    echo "$flagged"
    exit 1
fi
echo "No fight over $BUDGET_MS ms a frame, with an error or an abnormal end."
