#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, skipping those already there. When
# another run of the package manager holds its locks (a fresh machine's updates at boot, say), it waits
# for them, saying so, instead of failing. The folders and the status file are those apt is configured
# with (APT_CONFIG included).
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    libsdl2-dev libsdl2-ttf-dev libfluidsynth-dev libfontconfig-dev
    fonts-ipafont-gothic fonts-dejavu-core timgm6mb-soundfont
    libgtest-dev libbenchmark-dev
    python3 util-linux
)
# How long to wait for the package manager's locks, in seconds.
lock_wait=3600

lists="/var/lib/apt/lists/" archives="/var/cache/apt/archives/" status="/var/lib/dpkg/status"
eval "$(apt-config shell lists Dir::State::Lists/d archives Dir::Cache::Archives/d status Dir::State::status/f)"
admin="$(dirname "$status")"

# The holder of a lock on FILE ("PID (COMMAND)"), from the kernel's table of locks; nothing when free.
lock_holder() {
    local file="$1"
    [ -e "$file" ] || return 0
    local dev inode
    dev="$(stat -c %d "$file")" inode="$(stat -c %i "$file")"
    local id
    id="$(printf '%02x:%02x:%d' $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))) "$inode")"
    local pid
    pid="$(awk -v id="$id" '$2 != "->" { for (i = 2; i < NF; ++i) if ($i == id) { print $(i - 1); exit } }' /proc/locks)"
    [ -n "$pid" ] || return 0
    echo "$pid ($(cat "/proc/$pid/comm" 2>/dev/null || echo "another process"))"
}

# Waits until none of the lock files is held, saying so once; fails after lock_wait seconds.
wait_for_locks() {
    local waited=0 said="" file holder
    while :; do
        holder=""
        for file in "$@"; do
            holder="$(lock_holder "$file")"
            [ -n "$holder" ] && break
        done
        [ -z "$holder" ] && return 0
        if [ "$said" != "$file" ]; then
            echo "Waiting for $file, held by process $holder (another package manager run)..."
            said="$file"
        fi
        if [ "$waited" -ge "$lock_wait" ]; then
            echo "install-deps.sh: $file is still held after $lock_wait s; try again once it is free." >&2
            return 1
        fi
        sleep 1
        waited=$((waited + 1))
    done
}

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query --admindir="$admin" -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    # The lists' lock has no timeout of apt's own; the dpkg lock's does, for a run that starts meanwhile.
    wait_for_locks "${lists}lock"
    $sudo apt-get update -qq
    wait_for_locks "$admin/lock-frontend" "$admin/lock" "${archives}lock"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq -o DPkg::Lock::Timeout="$lock_wait" "${missing[@]}"
fi
