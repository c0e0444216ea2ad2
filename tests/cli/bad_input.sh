#!/bin/bash
# Command-line input that must never cost the player anything or pass by mistake: a fresh start
# aimed at the wrong folder, an empty folder name, scripts that are not files, a missing content
# folder. Usage: bad_input.sh HOOFLINE WORK_FOLDER
set -u
# shellcheck source=tests/cli/cli_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/cli_common.sh"

# Runs the game with a time bound; sets $status and $output.
run() {
    output="$(cd "$work" && timeout 60 "$game" "$@" 2>&1)"
    status=$?
}

expect() { # expect STATUS TEXT WHAT
    if [ "$status" -ne "$1" ]; then fail "$3: exit status $status, expected $1"; fi
    case "$output" in *"$2"*) ;; *) fail "$3: output lacks '$2': $output" ;; esac
}

# A folder of somebody else's files is not the game's to empty.
mkdir -p "$work/photos"
echo "holiday" >"$work/photos/beach.jpg"
run --headless --fresh --data-dir "$work/photos"
expect 2 "not a Hoofline player folder" "--fresh on a folder of other files"
[ -f "$work/photos/beach.jpg" ] || fail "--fresh removed a file that was not the game's"

# Nor the working folder.
echo "notes" >"$work/notes.txt"
run --headless --fresh --data-dir .
expect 2 "not a Hoofline player folder" "--fresh --data-dir ."
[ -f "$work/notes.txt" ] || fail "--fresh --data-dir . removed the working folder's files"

# A regular file is not replaced by a folder.
echo "keep me" >"$work/afile"
run --headless --fresh --data-dir "$work/afile"
expect 2 "is not a folder" "--fresh on a regular file"
[ "$(cat "$work/afile")" = "keep me" ] || fail "--fresh replaced a regular file"

# An empty folder name is an error, never the player's real folder.
run --headless --data-dir ""
expect 2 "--data-dir needs a folder" "--data-dir \"\""

# A folder the game made is emptied of the game's files only.
printf 'frames 1\nset-kv coins int 5\nflush\n' >"$work/write.scn"
run --headless --scenario "$work/write.scn" --data-dir "$work/player"
expect 0 "0 failed" "a run on a new player folder"
[ -f "$work/player/.hoofline-player-folder" ] || fail "the game left no marker in its new player folder"
echo "mine" >"$work/player/readme.txt"
printf 'expect-no-kv coins\n' >"$work/check.scn"
run --headless --fresh --scenario "$work/check.scn" --data-dir "$work/player"
expect 0 "1 passed, 0 failed" "--fresh on the game's own folder"
[ -f "$work/player/readme.txt" ] || fail "--fresh removed a file the game did not write"

# Scripts that are not readable files fail the run, quickly and without filling memory.
run --headless --scenario /dev/zero --data-dir "$work/p2"
expect 1 "cannot read scenario /dev/zero" "--scenario /dev/zero"
mkdir -p "$work/scripts"
run --headless --scenario "$work/scripts" --data-dir "$work/p2"
expect 1 "0 passed, 1 failed" "--scenario on a folder"
run --headless --scenario "$work/no-such.scn" --data-dir "$work/p2"
expect 1 "0 passed, 1 failed" "--scenario on a missing file"

# A content folder that is not there is named as the flag's fault.
run --headless --assets "$work/no-such-assets" --data-dir "$work/p2"
expect 2 "--assets" "--assets pointing at nothing"

# A player folder that cannot be written: what it holds is still read, nothing on disk changes,
# and the player is told that progress is not being saved. Permissions do not bind root, so root
# gets a read-only bind mount of its own; where neither works the check is skipped.
printf 'frames 3\nadd-coins 120\nexpect-coins 370\n' >"$work/earn.scn"
run --headless --scenario "$work/earn.scn" --data-dir "$work/locked"
expect 0 "1 passed, 0 failed" "earning coins before the folder is locked"
printf 'frames 3\nexpect-coins 370\nexpect-popup simpleText\nadd-coins 5\n' >"$work/locked.scn"
before="$(cd "$work/locked" && find . -type f | sort | xargs md5sum)"
if [ "$(id -u)" -eq 0 ]; then
    output="$(timeout 60 unshare --mount sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && shift && exec "$@"' \
        sh "$work/locked" "$game" --headless --scenario "$work/locked.scn" --data-dir "$work/locked" 2>&1)"
    status=$?
else
    chmod -R a-w "$work/locked"
    output="$(timeout 60 "$game" --headless --scenario "$work/locked.scn" --data-dir "$work/locked" 2>&1)"
    status=$?
    chmod -R u+w "$work/locked"
fi
case "$output" in
*"mount"*"ermission denied"* | *"unshare"*) echo "skipped: no way to make a folder read-only here" ;;
*)
    expect 0 "0 failed" "a read-only player folder"
    case "$output" in *"cannot write"*"nothing in it is lost"*) ;; *) fail "no log line says the store cannot write: $output" ;; esac
    after="$(cd "$work/locked" && find . -type f | sort | xargs md5sum)"
    [ "$before" = "$after" ] || fail "files of a read-only folder changed"
    ;;
esac

finish
