#!/usr/bin/env bash
# install-deps.sh waits for the package manager's locks that another run holds, saying so, and then goes
# on: run on an apt of its own (APT_CONFIG) with nothing installed and no package sources, against real
# locks held by another process on its lists and on its dpkg folder.
#
#   tests/scripts/install_deps_test.sh SOURCE_DIR
set -uo pipefail
source_dir="$1"

work="$(mktemp -d "${TMPDIR:-/tmp}/tr-install-deps-XXXXXX")"
holder_pid=""
trap '[ -n "$holder_pid" ] && kill "$holder_pid" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# apt-get needs root for its own locks: anyone else runs the script as root of a user namespace.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(unshare -r)
    "${as_root[@]}" true || {
        echo "FAILED: not root, and no user namespace to be root in" >&2
        exit 1
    }
fi
command -v python3 >/dev/null || {
    echo "FAILED: python3 is needed to hold the locks" >&2
    exit 1
}

apt="$work/apt"
mkdir -p "$apt"/{dpkg/updates,dpkg/info,lists/partial,cache/archives/partial,log} \
    "$apt"/etc/{sources.list.d,apt.conf.d,preferences.d}
: >"$apt/dpkg/status"
: >"$apt/etc/sources.list"
cat >"$apt/apt.conf" <<CONF
Dir::State "$apt";
Dir::State::status "$apt/dpkg/status";
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt/cache";
Dir::Etc::SourceList "$apt/etc/sources.list";
Dir::Etc::SourceParts "$apt/etc/sources.list.d";
Dir::Etc::Parts "$apt/etc/apt.conf.d";
Dir::Etc::PreferencesParts "$apt/etc/preferences.d";
Dir::Log "$apt/log";
Dir::Bin::dpkg "/bin/false";
APT::Sandbox::User "root";
CONF

# Holds POSIX locks (as apt takes them) on FILE:SECONDS pairs, each released after its seconds; touches
# $work/held once all are taken.
hold() {
    python3 - "$work/held" "$@" <<'PY' &
import fcntl, sys, time
files = []
for spec in sys.argv[2:]:
    name, seconds = spec.rsplit(":", 1)
    f = open(name, "a")
    fcntl.lockf(f, fcntl.LOCK_EX)
    files.append((float(seconds), f))
open(sys.argv[1], "w").close()
start = time.monotonic()
for seconds, f in sorted(files, key=lambda e: e[0]):
    time.sleep(max(0.0, start + seconds - time.monotonic()))
    f.close()
PY
    holder_pid=$!
    local tries=0
    while [ ! -e "$work/held" ] && [ "$tries" -lt 100 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    [ -e "$work/held" ] || fail "the locks could not be taken"
}

# Runs the script; its output goes to $work/said, its seconds to $took.
run() {
    local start end
    start="$(date +%s.%N)"
    APT_CONFIG="$apt/apt.conf" "${as_root[@]}" bash "$source_dir/scripts/install-deps.sh" >"$work/said" 2>&1
    status=$?
    end="$(date +%s.%N)"
    took="$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')"
}

cases=(
    # what is held, for how many seconds | said waiting for
    "lists/lock:2                         | lists/lock"
    "dpkg/lock-frontend:2                 | dpkg/lock-frontend"
    "lists/lock:2 dpkg/lock-frontend:4    | lists/lock dpkg/lock-frontend"
    "cache/archives/lock:2                | cache/archives/lock"
    "                                     |"
)
for row in "${cases[@]}"; do
    IFS='|' read -r held waits <<<"$row"
    label="held: ${held:-nothing}"
    rm -f "$work/held"
    holder_pid=""
    specs=()
    longest=0
    for spec in $held; do
        specs+=("$apt/$spec")
        seconds="${spec##*:}"
        [ "$seconds" -gt "$longest" ] && longest="$seconds"
    done
    [ ${#specs[@]} -gt 0 ] && hold "${specs[@]}"
    run
    [ -n "$holder_pid" ] && wait "$holder_pid"
    grep -q "Could not get lock" "$work/said" && fail "$label: apt met a held lock: $(cat "$work/said")"
    # With every lock free at last, apt-get goes on to install, and finds no package in its empty sources.
    grep -q "Installing: cmake" "$work/said" || fail "$label: nothing was missing: $(cat "$work/said")"
    grep -q "Unable to locate package cmake" "$work/said" ||
        fail "$label: apt-get install did not run: $(cat "$work/said")"
    [ "$status" -ne 0 ] || fail "$label: installing from no sources succeeded"
    for lock in $waits; do
        grep -q "^Waiting for $apt/$lock, held by process [0-9]* (python3)" "$work/said" ||
            fail "$label: the wait for $lock is not said: $(cat "$work/said")"
    done
    if [ -z "$waits" ]; then
        grep -q "Waiting" "$work/said" && fail "$label: waited: $(cat "$work/said")"
    fi
    awk -v t="$took" -v l="$longest" 'BEGIN { exit !(t >= l && t < l + 20) }' ||
        fail "$label: took $took s with locks held for $longest s"
done

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "all passed"
