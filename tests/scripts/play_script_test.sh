#!/usr/bin/env bash
# What play.sh says to a user who cannot write the project: a build folder or a data/ to be forged that
# cannot be written stops it before anything is installed or built, with a way that works; a data folder
# the game can only partly save into is said, naming only what will not be saved, and the game plays.
#
#   tests/scripts/play_script_test.sh SOURCE_DIR
#
# Root may write anything, so as root the scripts run as nobody on a project given to nobody, with the
# folders to lock given back to root; anyone else runs them on their own project with folders made
# read-only.
set -uo pipefail
source_dir="$1"

work="$(mktemp -d "${TMPDIR:-/tmp}/tr-play-XXXXXX")"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

if [ "$(id -u)" -eq 0 ]; then
    as_player() { setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$work/home" PATH="$PATH" "$@"; }
    give() { chown -R 65534:65534 "$@"; }
    lock() { chown root:root "$@" && chmod 755 "$@"; }
else
    as_player() { env HOME="$work/home" PATH="$PATH" "$@"; }
    give() { :; }
    lock() { chmod 555 "$@"; }
fi
as_player true || {
    echo "FAILED: cannot run as another user (setpriv)" >&2
    exit 1
}
mkdir -p "$work/home"
give "$work/home"

# Stand-ins for what play.sh runs: each logs its call to the log and to standard error.
calls="$work/calls"
: >"$calls"
chmod 666 "$calls"
stubs="$work/bin"
mkdir -p "$stubs"
cat >"$stubs/cmake" <<STUB
#!/usr/bin/env bash
echo "cmake \$*" >>"$calls"
echo "ran cmake" >&2
STUB
chmod 755 "$stubs/cmake"
PATH="$stubs:$PATH"

# A project of the owner: play.sh, data-dir.sh, a stand-in install-deps.sh, a data/ the forge finished
# and, unless asked otherwise, a build folder with a stand-in game.
project="$work/project"
make_project() {
    chmod -R u+w "$project" 2>/dev/null
    rm -rf "$project"
    mkdir -p "$project/scripts" "$project/data" "$project/build/release"
    cp "$source_dir/scripts/play.sh" "$source_dir/scripts/data-dir.sh" "$project/scripts/"
    cat >"$project/scripts/install-deps.sh" <<STUB
#!/usr/bin/env bash
echo "install-deps" >>"$calls"
echo "ran install-deps" >&2
STUB
    cat >"$project/build/release/tessera-rush" <<STUB
#!/usr/bin/env bash
echo "played in \$PWD" >>"$calls"
STUB
    chmod 755 "$project/scripts/"*.sh "$project/build/release/tessera-rush"
    echo "# tessera-forge wrote these files (size, FNV-1a digest, path):" >"$project/data/.forged"
    touch -d '1 hour ago' "$project/build/release/tessera-rush"
    give "$project"
}

# Runs play.sh as the player; what it said goes to $work/said, the calls it made to $calls.
play() {
    : >"$calls"
    as_player env "$@" "$project/scripts/play.sh" >/dev/null 2>"$work/said"
}
said() { cat "$work/said"; }

# Stopped before anything: the folder named, the copy of one's own advised, nothing run.
stopped_case() {
    local label="$1" named="$2"
    if play TR_DATA_DIR=; then
        fail "$label: play.sh went on"
    fi
    grep -q "cannot write $named," "$work/said" || fail "$label: $named is not named: $(said)"
    grep -q "tar -C '$project' --exclude=./build" "$work/said" || fail "$label: no copy of one's own: $(said)"
    [ -s "$calls" ] && fail "$label: play.sh ran $(tr '\n' ' ' <"$calls")before it stopped"
    grep -q "Permission denied" "$work/said" && fail "$label: something failed first: $(said)"
}
make_project
lock "$project/build/release"
stopped_case "a build folder the player cannot write" "$project/build/release"
make_project
rm -rf "$project/build"
lock "$project"
stopped_case "no build folder, in a project the player cannot write" "$project"
make_project
rm "$project/data/.forged"
lock "$project/data"
stopped_case "a data/ to be forged that the player cannot write" "$project/data"

# A data/ the forge must write again once it is newer, found only after the build: stopped there, with
# the same advice, and not played.
make_project
cp "$project/build/release/tessera-rush" "$project/build/release/tessera-forge"
give "$project/build/release/tessera-forge"
touch -d '2 hours ago' "$project/data/.forged"
lock "$project/data"
if play TR_DATA_DIR=; then
    fail "a data/ to be forged again that the player cannot write: play.sh went on"
fi
grep -q "cannot write $project/data, which the new forge must write again" "$work/said" ||
    fail "a data/ to be forged again: not said: $(said)"
grep -q "tar -C '$project' --exclude=./build" "$work/said" || fail "a data/ to be forged again: no copy advised"
grep -q "^played" "$calls" && fail "a data/ to be forged again: the game played"

# The advice works: the copy it makes as the player builds in the player's own folder and plays.
make_project
lock "$project/build/release" "$project/data"
play TR_DATA_DIR=
advice="$(sed -n 's/^play\.sh:     \(mkdir .*\)$/\1/p' "$work/said")"
[ -n "$advice" ] || fail "no command in the advice: $(said)"
: >"$calls"
as_player bash -c "$advice" >/dev/null 2>"$work/said"
grep -q "^cmake -S $work/home/tessera-rush -B $work/home/tessera-rush/build/release" "$calls" ||
    fail "the advice did not build in the player's copy: $(said) $(cat "$calls")"
[ -f "$work/home/tessera-rush/data/.forged" ] || fail "the advice's copy lacks the project's data"

# A data folder the game can partly save into: what will not be saved is named, and only that; the game
# plays. Locked: "." is the folder itself; a missing replay/ or SNAP/ is one the game makes there.
cases=(
    # locked          | missing      | not saved                                | saved
    "replay           |              | replays                                  | ranking screenshots"
    "SNAP             |              | screenshots                              | ranking replays"
    "replay SNAP      |              | replays screenshots                      | ranking"
    ".                |              | ranking settings play.time               | replays screenshots"
    ".                | replay SNAP  | ranking settings play.time replays screenshots |"
    ".                | SNAP         | ranking screenshots                      | replays"
    "                 | replay SNAP  |                                          |"
)
for row in "${cases[@]}"; do
    IFS='|' read -r locked missing lost kept <<<"$row"
    label="locked: ${locked// /} missing: ${missing// /}"
    make_project
    mkdir -p "$project/data/replay" "$project/data/SNAP"
    give "$project/data"
    for part in $missing; do rmdir "$project/data/$part"; done
    for part in $locked; do lock "$project/data/$part"; done
    play TR_DATA_DIR= || fail "$label: play.sh failed: $(said)"
    grep -q "^played in $project/data" "$calls" || fail "$label: the game did not play: $(cat "$calls")"
    if [ -z "${lost// /}" ]; then
        grep -q "cannot write" "$work/said" && fail "$label: warned: $(said)"
        continue
    fi
    warning="$(grep "cannot write" "$work/said")"
    [ -n "$warning" ] || fail "$label: nothing said: $(said)"
    for word in $lost; do
        grep -q "${word//./ }" <<<"$warning" || fail "$label: $word not said lost: $warning"
    done
    for word in $kept; do
        grep -q "$word" <<<"$warning" && fail "$label: $word said lost: $warning"
    done
    grep -q "save nothing" <<<"$warning" && fail "$label: said nothing is saved: $warning"
    [ "$(head -n 1 "$work/said" | grep -c "cannot write")" -eq 1 ] || fail "$label: not said first: $(said)"
    grep -q "TR_DATA_DIR=" "$work/said" || fail "$label: no folder of one's own advised: $(said)"
done

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "all passed"
