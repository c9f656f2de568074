# Sourced by play.sh: the choice of the data directory the game starts in, and what this user can write.
#
# play_data_dir ROOT FORGE prints the data directory to play in, made ready. With TR_DATA_DIR set it is that
# folder exactly as it is: nothing is written into it, and it must hold the five archives. Otherwise it is
# the project's own ROOT/data, which FORGE writes when it is missing, was left unfinished or is older than
# FORGE. Fails with a message on standard error.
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
        echo "$dir"
        return
    fi
    local data="$root/data"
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
        if [ -n "$(first_unwritable "$data" -type d)" ]; then
            echo "play.sh: you ($(id -un)) cannot write $data, which the new forge must write again." >&2
            say_own_copy "$root"
            return 1
        fi
        echo "Writing the data directory $data" >&2
        "$forge" "${replace[@]}" "$data" >&2 || return 1
    fi
    echo "$data"
}

# play_check_folders ROOT BUILD says on standard error, before anything is installed or built, what this
# user cannot write. It fails when that is BUILD, the build folder play.sh uses, or the project's own
# ROOT/data while the forge has yet to write it, and names the way that works: a copy of the project of
# one's own. Otherwise it warns when the game will play but not save something in its data folder.
play_check_folders() {
    local root="$1" build="$2" blocked
    blocked="$(first_unwritable "$build")"
    if [ -n "$blocked" ]; then
        echo "play.sh: you ($(id -un)) cannot write $blocked, and play.sh builds the game in $build." >&2
        say_own_copy "$root"
        return 1
    fi
    local data="${TR_DATA_DIR:-$root/data}"
    if [ -z "${TR_DATA_DIR:-}" ]; then
        local first=""
        [ -f "$data/.forged" ] && first="$(head -n 1 "$data/.forged")"
        blocked="$(first_unwritable "$data" -type d)"
        if [[ "$first" != "# tessera-forge wrote "* ]] && [ -n "$blocked" ]; then
            echo "play.sh: you ($(id -un)) cannot write $blocked, and the forge must write the data directory $data." >&2
            say_own_copy "$root"
            return 1
        fi
    fi
    if [ -d "$data" ]; then
        warn_unwritable "$data" "$root"
    fi
    return 0
}

# first_unwritable PATH [FIND TESTS] prints the first of PATH and what lies in it (those that pass the
# tests) that this user cannot write, or, when PATH does not exist, the folder above it that would hold it
# when that cannot be written; nothing when all can be written.
first_unwritable() {
    local path="$1"
    shift
    if [ -e "$path" ]; then
        find "$path" "$@" ! -writable -print -quit 2>/dev/null
        return 0
    fi
    local up
    up="$(dirname "$path")"
    while [ ! -e "$up" ]; do
        up="$(dirname "$up")"
    done
    [ -w "$up" ] || echo "$up"
}

# say_own_copy ROOT says how to play from a copy of the project in one's own home, where the build and the
# data are one's own. A copy of the files, not a clone: git refuses to read a repository of another user.
say_own_copy() {
    local root="$1"
    echo "play.sh: play from a copy of your own (it keeps what is in $root/data, and leaves out the build):" >&2
    echo "play.sh:     mkdir ~/tessera-rush && tar -C '$root' --exclude=./build -cf - . | tar -C ~/tessera-rush -xf - && ~/tessera-rush/scripts/play.sh" >&2
}

# warn_unwritable DIR ROOT says on standard error what the game cannot save into the data directory DIR as this
# user: the ranking, settings and play time go into DIR itself (VLT.ini, written beside and renamed), the
# replays into replay/ and the screenshots into SNAP/, which the game makes when they are missing.
warn_unwritable() {
    local dir="$1" root="$2" lost=() unwritable=()
    local folder_ok=1
    if ! [ -w "$dir" ]; then
        folder_ok=0
        unwritable+=("$dir")
        lost+=("ranking, settings, play time")
    fi
    local part what
    for part in replay SNAP; do
        [ "$part" = replay ] && what="replays" || what="screenshots"
        if [ -d "$dir/$part" ]; then
            if ! [ -w "$dir/$part" ]; then
                unwritable+=("$dir/$part")
                lost+=("$what")
            fi
        elif [ "$folder_ok" -eq 0 ]; then
            lost+=("$what")
        fi
    done
    [ ${#unwritable[@]} -eq 0 ] && return 0
    local list
    list="$(printf '%s, ' "${lost[@]}")"
    list="${list%, }"
    echo "play.sh: you ($(id -un)) cannot write ${unwritable[*]}: the game will play but not save its $list there." >&2
    echo "play.sh: to keep them, play on a copy of your own:" >&2
    echo "play.sh:     cp -r '$dir' ~/tessera-rush-data && TR_DATA_DIR=~/tessera-rush-data '$root/scripts/play.sh'" >&2
}
