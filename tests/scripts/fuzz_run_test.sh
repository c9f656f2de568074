#!/usr/bin/env bash
# The runs of the fuzz targets (scripts/fuzz-run.sh), with stand-ins for the targets: a fault is listed with
# its input and the other targets still run; one SIGTERM to the script, or one Ctrl-C (SIGINT to its whole
# process group), ends the whole run: the running target stops, its scratch folder goes, and it is listed
# as interrupted, not as a finding.
#
#   tests/scripts/fuzz_run_test.sh SOURCE_DIR
set -uo pipefail
source_dir="$1"

work="$(mktemp -d "${TMPDIR:-/tmp}/tr-fuzz-run-XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# Each stand-in notes its process and scratch folder (TMPDIR) and its arguments, then acts by its name:
# "finds" saves a slow input and a faulty one and fails, "passes" ends well, "slow" saves a slow input and
# ends well, "runs" runs until a SIGINT or SIGTERM and then ends as the fuzzer
# does after an interrupt (status 72).
build="$work/build"
mkdir -p "$build"
cat >"$build/stand-in" <<'TARGET'
#!/usr/bin/env bash
name="$(basename "$0")"
note() {
    echo "$$ $TMPDIR" >"$(dirname "$0")/notes/$name"
    echo "$*" >"$(dirname "$0")/notes/$name.args"
}
prefix=""
for arg in "$@"; do
    case "$arg" in -artifact_prefix=*) prefix="${arg#*=}" ;; esac
done
case "$name" in
*finds) note "$@" && echo "slow input" >"${prefix}slow-unit-2" && echo "bad input" >"${prefix}crash-1" && exit 1 ;;
*passes) note "$@" && exit 0 ;;
*slow) note "$@" && echo "slow input" >"${prefix}slow-unit-1" && exit 0 ;;
*runs)
    sleep 59.9 &
    sleeper=$!
    trap 'kill $sleeper; exit 72' TERM INT
    note
    wait $sleeper
    ;;
esac
TARGET
chmod +x "$build/stand-in"
for name in fuzz_t_finds fuzz_t_passes fuzz_t_slow fuzz_t_runs; do
    ln -s stand-in "$build/$name"
done

# Starts run_fuzz_targets in a process group of its own with SIGINT as a terminal leaves it.
start() {
    rm -rf "$build/notes" "$build/findings" "$work/out"
    mkdir -p "$build/notes"
    perl -e '$SIG{INT} = "DEFAULT"; setpgrp(0, 0); exec @ARGV or die' bash -c \
        'set -euo pipefail; source "$1"; shift; run_fuzz_targets "$@"' - \
        "$source_dir/scripts/fuzz-run.sh" "$build" 60 "$@" >"$work/out" 2>&1 &
    run=$!
}
# Waits up to ten seconds for the run to end; its status.
finish() {
    local _
    for _ in $(seq 100); do
        kill -0 "$run" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$run" 2>/dev/null; then
        fail "$1: the run did not end"
        kill -KILL -- "-$run" 2>/dev/null
    fi
    wait "$run"
}

# A fault is listed with its input (not with the slow input beside it); the target after it runs all the
# same, with its dictionary; the one without a dictionary is given none.
mkdir -p "$build/dicts"
echo 'word="\xFF\xFF\xFF\x7F"' >"$build/dicts/fuzz_t_passes.dict"
start fuzz_t_finds fuzz_t_passes
finish "a fault"
status=$?
[ "$status" -eq 1 ] || fail "a fault: status $status"
grep -q "fuzz_t_finds (exit status 1): .*fuzz_t_finds-crash-1" "$work/out" ||
    fail "a fault: not listed with its input: $(cat "$work/out")"
grep "fuzz_t_finds (exit status" "$work/out" | grep -q "slow-unit" &&
    fail "a fault: the slow input is listed as a finding: $(cat "$work/out")"
grep -q "fuzz_t_passes (" "$work/out" && fail "a fault: the target that passed is listed"
[ -f "$build/notes/fuzz_t_passes" ] || fail "a fault: the next target did not run"
grep -q -- "-dict=$build/dicts/fuzz_t_passes.dict" "$build/notes/fuzz_t_passes.args" ||
    fail "a fault: the dictionary was not given: $(cat "$build/notes/fuzz_t_passes.args")"
grep -q -- "-dict=" "$build/notes/fuzz_t_finds.args" && fail "a fault: a dictionary given to a target without one"

# A slow input is listed apart, and is no finding.
start fuzz_t_slow fuzz_t_passes
finish "a slow input"
status=$?
[ "$status" -eq 0 ] || fail "a slow input: status $status"
grep -A1 "Slow inputs" "$work/out" | grep -q "fuzz_t_slow: .*fuzz_t_slow-slow-unit-1" ||
    fail "a slow input: not listed: $(cat "$work/out")"
grep -q "Findings" "$work/out" && fail "a slow input: listed as a finding: $(cat "$work/out")"

# One signal ends the whole run.
for signal in TERM INT; do
    start fuzz_t_runs fuzz_t_passes
    for _ in $(seq 100); do
        [ -s "$build/notes/fuzz_t_runs" ] && break
        sleep 0.1
    done
    read -r target scratch <"$build/notes/fuzz_t_runs" || {
        fail "SIG$signal: the target did not start"
        continue
    }
    if [ "$signal" = TERM ]; then
        kill -TERM "$run"
        expected=143
    else
        kill -INT -- "-$run" # what Ctrl-C in a terminal does
        expected=130
    fi
    finish "SIG$signal"
    status=$?
    [ "$status" -eq "$expected" ] || fail "SIG$signal: status $status, not $expected"
    kill -0 "$target" 2>/dev/null && fail "SIG$signal: the target still runs" && kill -KILL "$target"
    [ -e "$scratch" ] && fail "SIG$signal: the scratch folder $scratch was left"
    [ -f "$build/notes/fuzz_t_passes" ] && fail "SIG$signal: the run went on to the next target"
    grep -q "Interrupted (SIG$signal) while fuzz_t_runs ran" "$work/out" ||
        fail "SIG$signal: the target is not listed as interrupted: $(cat "$work/out")"
    grep -q "Findings" "$work/out" && fail "SIG$signal: the interrupted target is listed as a finding"
done

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "all passed"
