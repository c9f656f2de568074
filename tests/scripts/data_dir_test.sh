#!/usr/bin/env bash
# The data directory play.sh picks (scripts/data-dir.sh): a folder named by TR_DATA_DIR is played as it is
# and never written into; the project's own data/ is forged when it is missing, unfinished or older than
# the forge. Last, the real forge keeps a player's files and the game's own inst.dat, and removes what a
# forge cut off while writing left, saying so as it does.
#
#   tests/scripts/data_dir_test.sh SOURCE_DIR TESSERA_FORGE
set -uo pipefail
source_dir="$1"
real_forge="$2"
source "$source_dir/scripts/data-dir.sh"

work="$(mktemp -d "${TMPDIR:-/tmp}/tr-data-dir-XXXXXX")"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# A stand-in forge that logs its calls and writes a finished record, as the real one does.
forge="$work/forge"
calls="$work/calls"
cat >"$forge" <<'FORGE'
#!/usr/bin/env bash
echo "$*" >>"$(dirname "$0")/calls"
dir="${*: -1}"
mkdir -p "$dir" && echo "# tessera-forge wrote these files (size, FNV-1a digest, path):" >"$dir/.forged"
FORGE
chmod +x "$forge"
touch -d '1 hour ago' "$forge"

# Every file of a folder with its digest, to see that nothing in it changed.
listing() { (cd "$1" && find . -printf '%p %s\n' | sort && find . -type f -exec md5sum {} + | sort); }

# A player's own data: the five archives, inst.dat and wave/, none written by the forge.
player="$work/player data"
mkdir -p "$player/wave"
for name in graphic.vt portrait.vt music.vt generic.vt system.vt inst.dat wave/01.wav; do
    echo "the player's $name" >"$player/$name"
done
root="$work/project"
mkdir -p "$root"

# TR_DATA_DIR with the player's data: that folder, untouched, and no forge.
before="$(listing "$player")"
: >"$calls"
got="$(TR_DATA_DIR="$player" play_data_dir "$root" "$forge")" || fail "a complete TR_DATA_DIR was refused"
[ "$got" = "$player" ] || fail "TR_DATA_DIR gave '$got'"
[ "$(listing "$player")" = "$before" ] || fail "the TR_DATA_DIR folder changed"
[ -s "$calls" ] && fail "the forge ran with TR_DATA_DIR set: $(cat "$calls")"
[ -e "$root/data" ] && fail "the project's data/ was written with TR_DATA_DIR set"

# TR_DATA_DIR lacking an archive: refused with its name, still untouched.
mv "$player/system.vt" "$work/system.vt"
before="$(listing "$player")"
if message="$(TR_DATA_DIR="$player" play_data_dir "$root" "$forge" 2>&1 >/dev/null)"; then
    fail "a TR_DATA_DIR without system.vt was accepted"
fi
grep -q "lacks system.vt" <<<"$message" || fail "the refusal does not name the missing file: $message"
[ "$(listing "$player")" = "$before" ] || fail "the incomplete TR_DATA_DIR folder changed"
[ -s "$calls" ] && fail "the forge ran for an incomplete TR_DATA_DIR: $(cat "$calls")"
mv "$work/system.vt" "$player/system.vt"

# Without TR_DATA_DIR: the project's data/, forged when missing, left unfinished or older than the forge.
unset TR_DATA_DIR
forged_when() {
    : >"$calls"
    local got
    got="$(play_data_dir "$root" "$forge" 2>/dev/null)" || fail "$1: play_data_dir failed"
    [ "$got" = "$root/data" ] || fail "$1: gave '$got'"
    if [ "$2" = yes ]; then
        [ "$(cat "$calls")" = "$root/data" ] || fail "$1: the forge was not run on data/ ($(cat "$calls"))"
    else
        [ -s "$calls" ] && fail "$1: the forge ran again"
    fi
}
forged_when "no data/" yes
forged_when "data/ forged already" no
echo "# tessera-forge is writing these files (size, FNV-1a digest, path):" >"$root/data/.forged"
forged_when "an unfinished forge" yes
touch -d '2 hours ago' "$root/data/.forged"
forged_when "a forge newer than data/" yes

# The empty mark an earlier play.sh left in its own data/: forged again, over its own files.
: >"$root/data/.forged"
: >"$calls"
play_data_dir "$root" "$forge" >/dev/null 2>&1 || fail "data/ with the earlier mark: play_data_dir failed"
[ "$(cat "$calls")" = "--replace $root/data" ] || fail "data/ with the earlier mark: forge ran as '$(cat "$calls")'"

# The real forge on the player's folder: refused, with the option that would replace them, nothing written.
before="$(listing "$player")"
if message="$("$real_forge" "$player" 2>&1)"; then
    fail "tessera-forge wrote over the player's data"
fi
grep -q -- "--replace" <<<"$message" || fail "tessera-forge's refusal names no way to replace: $message"
grep -q "graphic.vt" <<<"$message" || fail "tessera-forge's refusal does not list the files: $message"
[ "$(listing "$player")" = "$before" ] || fail "tessera-forge changed the player's folder"

# The real forge on a folder where the game recorded its own inst.dat and a forge was cut off: the
# recording is kept and said, the forge's unfinished file removed and said, the player's look-alike kept.
forged="$work/forged"
"$real_forge" --no-demos "$forged" >/dev/null || fail "tessera-forge could not write a new folder"
echo "the game's recording" >"$work/recording"
cp "$work/recording" "$forged/inst.dat"
echo "half an archive" >"$forged/portrait.vt.tmp-Ab12Cd"
echo "the player's notes" >"$forged/notes.txt.tmp-Ab12Cd"
if ! message="$("$real_forge" --no-demos "$forged" 2>&1)"; then
    fail "tessera-forge refused a folder for the game's inst.dat: $message"
fi
cmp -s "$work/recording" "$forged/inst.dat" || fail "tessera-forge wrote over the game's inst.dat"
[ "$(grep -c "inst.dat" <<<"$message")" -eq 1 ] || fail "the kept inst.dat is not said in one line: $message"
[ -e "$forged/portrait.vt.tmp-Ab12Cd" ] && fail "the unfinished portrait.vt.tmp-Ab12Cd was left"
grep -q "portrait.vt.tmp-Ab12Cd" <<<"$message" || fail "the removal is not said: $message"
[ -e "$forged/notes.txt.tmp-Ab12Cd" ] || fail "the player's notes.txt.tmp-Ab12Cd was removed"

# A forge that stops after its sweep (here it cannot put graphic.vt in place of a folder of that name) has
# said each removal by then.
stopped="$work/stopped"
"$real_forge" --no-demos "$stopped" >/dev/null || fail "tessera-forge could not write a new folder"
rm "$stopped/graphic.vt"
mkdir -p "$stopped/graphic.vt/in the way"
echo "half an archive" >"$stopped/portrait.vt.tmp-Ab12Cd"
echo "half a record" >"$stopped/.forged.tmp-Zz99Yy"
if message="$("$real_forge" --no-demos --replace "$stopped" 2>&1)"; then
    fail "tessera-forge put graphic.vt in place of a folder"
fi
for name in portrait.vt.tmp-Ab12Cd .forged.tmp-Zz99Yy; do
    [ -e "$stopped/$name" ] && fail "the stopped forge left $name"
    grep -q "removed $name" <<<"$message" || fail "the stopped forge did not say it removed $name: $message"
done

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "all passed"
