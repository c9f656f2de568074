#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer),
# seeds them from a forged data directory and runs each for the given number of seconds:
#     scripts/fuzz.sh [SECONDS] [TARGET...]
# SECONDS defaults to 60; without targets every one runs. Installs clang and the libFuzzer runtime when they
# are missing. A target with a dictionary (tests/fuzz/TARGET.dict) is given it. Every target runs for its
# time whatever the others found; the faults found are listed at the end (their inputs are left in
# build/fuzz/findings/) and make the status non-zero; the inputs the fuzzer found slow are listed apart.
# One Ctrl-C or SIGTERM ends the whole run, the running target with it (scripts/fuzz-run.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
"$root/scripts/install-deps.sh"

# Whether clang links a fuzz target: the compiler and the libFuzzer runtime are there.
links_fuzzer() {
    local dir
    dir="$(mktemp -d)"
    echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$dir/t.cpp"
    clang++ -fsanitize=fuzzer,address,undefined "$dir/t.cpp" -o "$dir/t" >/dev/null 2>&1
    local ok=$?
    rm -rf "$dir"
    return $ok
}
need=()
command -v clang++ >/dev/null || need+=(clang)
if [ ${#need[@]} -gt 0 ] || ! links_fuzzer; then
    need+=(libclang-rt-dev)
fi
if [ ${#need[@]} -gt 0 ]; then
    echo "Installing: ${need[*]}"
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}"
fi

build="$root/build/fuzz"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTR_FUZZ=ON \
    -DTR_TESTS=OFF -DTR_BENCH=OFF "${launcher[@]}" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for src in "$root"/tests/fuzz/fuzz_*.cpp; do
        targets+=("$(basename "$src" .cpp)")
    done
fi
cmake --build "$build" -j "$(nproc)" --target tessera-forge tr_fuzz_seeds "${targets[@]}"

# The forged data and the seeds, made again whenever the forge or the seed writer changed.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
data="$build/data"
seeds="$build/seeds"
if [ ! -f "$seeds/.done" ] || [ "$build/tessera-forge" -nt "$seeds/.done" ] ||
    [ "$build/tr_fuzz_seeds" -nt "$seeds/.done" ]; then
    rm -rf "$data" "$seeds"
    echo "Forging the data directory $data"
    "$build/tessera-forge" --no-demos "$data" >/dev/null
    "$build/tr_fuzz_seeds" "$data" "$seeds"
    touch "$seeds/.done"
fi

# The dictionaries of the targets that have one (tests/fuzz/TARGET.dict).
mkdir -p "$build/dicts"
rm -f "$build/dicts/"*.dict
for dict in "$root"/tests/fuzz/*.dict; do
    if [ -f "$dict" ]; then cp "$dict" "$build/dicts/"; fi
done

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
source "$root/scripts/fuzz-run.sh"
run_fuzz_targets "$build" "$seconds" "${targets[@]}"
