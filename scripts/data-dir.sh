# Sourced by play.sh: the choice of the data directory the game starts in.
#
# play_data_dir ROOT FORGE prints the data directory to play in, made ready. With TR_DATA_DIR set it is that
# folder exactly as it is: nothing is written into it, and it must hold the five archives. Otherwise it is
# the project's own ROOT/data, which FORGE writes when it is missing, was left unfinished or is older than
# FORGE. Fails with a message on standard error. A folder the player cannot write is played all the same,
# after a word on standard error that nothing will be saved there and how to play on a folder of one's own.
play_data_dir() {
    local root="$1" forge="$2"
    if [ -n "${TR_DATA_DIR:-}" ]; then
        local missing=() name
        for name in graphic.vt portrait.vt music.vt generic.vt system.vt; do
            [ -f "$TR_DATA_DIR/$name" ] || missing+=("$name")
        done
        if [ ${#missing[@]} -ne 0 ]; then
            echo "play.sh: the data folder TR_DATA_DIR=$TR_DATA_DIR lacks ${missing[*]}." >&2
            echo "play.sh: put the five archives, wave/ and inst.dat there, or unset TR_DATA_DIR to play on the project's own data." >&2
            return 1
        fi
        local dir
        dir="$(cd "$TR_DATA_DIR" && pwd)" || return 1
        warn_unwritable "$dir" "$root"
        echo "$dir"
        return
    fi
    local data="$root/data"
    if [ -d "$data" ]; then
        warn_unwritable "$data" "$root"
    fi
    local stamp="$data/.forged" first=""
    if [ -f "$stamp" ]; then
        first="$(head -n 1 "$stamp")"
    fi
    # The forge's record starts with this line once the forge has finished. An empty record is the mark
    # that play.sh itself left in its own data/ before the forge kept a record: every data file there was
    # forged, so the forge may write over them once.
    local replace=()
    if [ -f "$stamp" ] && [ ! -s "$stamp" ]; then
        replace=(--replace)
    fi
    if [[ "$first" != "# tessera-forge wrote "* ]] || [ "$forge" -nt "$stamp" ]; then
        echo "Writing the data directory $data" >&2
        "$forge" "${replace[@]}" "$data" >&2 || return 1
    fi
    echo "$data"
}

# warn_unwritable DIR ROOT says on standard error when this user cannot save into the data directory DIR
# (the folder itself, or its replay/ or SNAP/ where they exist): the game would play, and save nothing.
warn_unwritable() {
    local dir="$1" root="$2" part unwritable=()
    for part in "" replay SNAP; do
        if [ -d "$dir/$part" ] && ! [ -w "$dir/$part" ]; then
            unwritable+=("$dir${part:+/$part}")
        fi
    done
    [ ${#unwritable[@]} -eq 0 ] && return
    echo "play.sh: you ($(id -un)) cannot write ${unwritable[*]}: the game will save nothing there (no ranking, settings, play time, replays or screenshots)." >&2
    echo "play.sh: to keep what you play, play on a folder of your own:" >&2
    echo "play.sh:     cp -r '$dir' ~/tessera-rush-data && TR_DATA_DIR=~/tessera-rush-data '$root/scripts/play.sh'" >&2
}
