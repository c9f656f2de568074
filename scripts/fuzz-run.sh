# Sourced by fuzz.sh: the runs of the fuzz targets.
#
# run_fuzz_targets BUILD SECONDS TARGET... runs each target BUILD/TARGET for SECONDS on its corpus
# (BUILD/corpus/TARGET) and its seeds (BUILD/seeds/TARGET), with its dictionary (BUILD/dicts/TARGET.dict)
# when it has one, in a scratch folder of its own, and lists the faults found at the end (their inputs go
# to BUILD/findings/); it fails when there is one. The inputs the fuzzer saved as slow (TARGET-slow-unit-*
# in BUILD/findings/) are listed apart: they are no fault. Every target
# runs for its time whatever the others found. One SIGINT (Ctrl-C) or SIGTERM ends the whole run: the
# running target is stopped, its scratch folder removed, and it is listed as interrupted, not as a finding;
# the status is then 128 plus the signal's number.
run_fuzz_targets() {
    local build="$1" seconds="$2"
    shift 2
    mkdir -p "$build/findings"
    # Each run gets a scratch folder of its own (the readers take their files from the working directory
    # there), in memory where the system has it: the game flushes every file it saves, which is slow on a
    # disk. The folder goes when the run ends, also after a crash, which leaves the target no chance to
    # clean up.
    local scratch_root="${TMPDIR:-/tmp}"
    if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch_root=/dev/shm; fi
    _fuzz_scratch=""
    _fuzz_target=""
    _fuzz_signal=""
    trap '_fuzz_stop INT 2' INT
    trap '_fuzz_stop TERM 15' TERM
    trap '_fuzz_clean' EXIT

    local findings=() slow=() interrupted="" t
    for t in "$@"; do
        local corpus="$build/corpus/$t"
        mkdir -p "$corpus"
        echo "== $t: $seconds s"
        local seed_dir=() dict=()
        if [ -d "$build/seeds/$t" ]; then seed_dir=("$build/seeds/$t"); fi
        if [ -f "$build/dicts/$t.dict" ]; then dict=(-dict="$build/dicts/$t.dict"); fi
        _fuzz_scratch="$(mktemp -d "$scratch_root/tr-fuzz-$t.XXXXXX")"
        touch "$_fuzz_scratch/.start"
        # In the background, so that a signal to this script is taken at once rather than after the target.
        (cd "$build/findings" && TMPDIR="$_fuzz_scratch" exec "$build/$t" -max_total_time="$seconds" \
            -timeout=25 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$build/findings/$t-" \
            "${dict[@]}" "$corpus" "${seed_dir[@]}") &
        _fuzz_target=$!
        local status=0
        wait "$_fuzz_target" || status=$?
        # A signal cuts the wait short; the target, told to stop, is waited for to its end.
        while kill -0 "$_fuzz_target" 2>/dev/null; do
            status=0
            wait "$_fuzz_target" || status=$?
        done
        _fuzz_target=""
        local slow_found
        slow_found="$(find "$build/findings" -maxdepth 1 -name "$t-slow-unit-*" -newer "$_fuzz_scratch/.start" |
            sort | tr '\n' ' ')"
        if [ -n "$slow_found" ]; then
            slow+=("$t: $slow_found")
        fi
        if [ -n "$_fuzz_signal" ]; then
            interrupted="$t"
        elif [ "$status" -ne 0 ]; then
            local found
            found="$(find "$build/findings" -maxdepth 1 -name "$t-*" ! -name "$t-slow-unit-*" \
                -newer "$_fuzz_scratch/.start" | sort | tr '\n' ' ')"
            findings+=("$t (exit status $status): ${found:-no input was saved}")
        fi
        rm -rf "$_fuzz_scratch"
        _fuzz_scratch=""
        if [ -n "$interrupted" ]; then
            break
        fi
    done
    trap - INT TERM

    if [ ${#slow[@]} -gt 0 ]; then
        echo "Slow inputs (no fault):"
        printf '  %s\n' "${slow[@]}"
    fi
    if [ ${#findings[@]} -gt 0 ]; then
        echo "Findings:"
        printf '  %s\n' "${findings[@]}"
    fi
    if [ -n "$interrupted" ]; then
        echo "Interrupted (SIG${_fuzz_signal%% *}) while $interrupted ran; the targets after it did not run."
        return $((128 + ${_fuzz_signal##* }))
    fi
    if [ ${#findings[@]} -gt 0 ]; then
        return 1
    fi
    echo "All targets ran without a finding."
}

# A signal: the running target is told to stop (it is waited for in run_fuzz_targets), and after a while
# made to.
_fuzz_stop() {
    _fuzz_signal="$1 $2"
    if [ -n "$_fuzz_target" ]; then
        kill -TERM "$_fuzz_target" 2>/dev/null || true
        local _
        for _ in $(seq 50); do
            kill -0 "$_fuzz_target" 2>/dev/null || return 0
            sleep 0.1
        done
        kill -KILL "$_fuzz_target" 2>/dev/null || true
    fi
}

_fuzz_clean() {
    if [ -n "$_fuzz_target" ]; then
        kill -KILL "$_fuzz_target" 2>/dev/null || true
    fi
    if [ -n "$_fuzz_scratch" ]; then
        rm -rf "$_fuzz_scratch"
    fi
}
