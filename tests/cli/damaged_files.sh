#!/bin/bash
# A player folder with damaged files: a save cut off mid-write, a course that is half a file, a
# course far too large, folders where files belong, simulator files that are not JSON. The game
# starts, says what it could not read, keeps every damaged file (in place, or aside when it must
# write there) and plays on. Usage: damaged_files.sh HOOFLINE WORK_FOLDER
set -u
# shellcheck source=tests/cli/cli_common.sh
source "$(dirname "${BASH_SOURCE[0]}")/cli_common.sh"

# Runs a script on a player folder with a time bound; sets $status and $output.
play() { # play FOLDER SCRIPT
    output="$(cd "$work" && timeout 120 "$game" --headless --scenario "$2" --data-dir "$1" 2>&1)"
    status=$?
}

expect_run() { # expect_run WHAT: the script passed
    [ "$status" -eq 0 ] || fail "$1: exit status $status: $output"
    case "$output" in *" 0 failed"*) ;; *) fail "$1: the script did not pass: $output" ;; esac
}

expect_log() { # expect_log TEXT WHAT
    case "$output" in *"$1"*) ;; *) fail "$2: no log line says '$1': $output" ;; esac
}

# A player with coins and three own courses at the meadow.
cat >"$work/prepare.scn" <<'SCN'
select-course packaged meadow 1
save-course "Whole"
save-course "Half"
save-course "Huge"
frames 3
add-coins 120
expect-coins 370
flush
SCN
play "$work/player" "$work/prepare.scn"
expect_run "preparing the player folder"
cp -a "$work/player" "$work/save-cut"
cp -a "$work/player" "$work/save-folder"

# Damaged files beside a good save: the coins stay, the good course is ridden, the damaged ones
# are shown as damaged and stay on disk exactly as they were.
courses="$work/player/courses/Meadow"
head -c 80 "$courses/Whole" >"$courses/Half"
truncate -s 20M "$courses/Huge"
mkdir -p "$courses/A folder"
printf '{"answer": "fin' >"$work/player/video_simulator.json"
printf '{"transactions": [{"prod' >"$work/player/store_simulator_receipts.json"
mkdir -p "$work/player/store_simulator.json"
kept="$(cd "$work/player" && md5sum courses/Meadow/Half courses/Meadow/Huge video_simulator.json)"
receipts="$(md5sum <"$work/player/store_simulator_receipts.json")"
cat >"$work/damaged.scn" <<'SCN'
launch
real-seconds 2
menu start
seconds 2
expect-state ingame
expect-coins 370
tap-object Stable/EditorBuilding/Tap
real-seconds 1
tap UI/WorldMap/Location_meadow
real-seconds 2
expect-state courseSelection
expect-course-count 3
expect-course-entry 0 unlocked ridable
expect-course-entry 1 unlocked not-ridable
expect-course-entry 2 unlocked not-ridable
tap "UI/CourseSelection/List/Content/Whole"
expect-scene-state riding
ride good
expect-run jumped=all faults=0 in-target
SCN
play "$work/player" "$work/damaged.scn"
expect_run "a folder of damaged files"
expect_log "Half: record count" "a course cut off"
expect_log "Huge is too large for a course" "a huge course"
expect_log "video_simulator.json are not a JSON object, using defaults" "a broken video answers file"
expect_log "store_simulator.json (" "a folder in place of the store settings"
expect_log "store_simulator_receipts.json is damaged; kept aside as store_simulator_receipts.json.damaged" \
    "broken receipts"
[ "$(cd "$work/player" && md5sum courses/Meadow/Half courses/Meadow/Huge video_simulator.json)" = "$kept" ] ||
    fail "a damaged file was changed"
[ "$(md5sum <"$work/player/store_simulator_receipts.json.damaged")" = "$receipts" ] ||
    fail "the damaged receipts were not kept aside as they were"
[ -d "$courses/A folder" ] && [ -d "$work/player/store_simulator.json" ] || fail "a folder in the player folder went"

# A save cut off mid-write: moved aside byte for byte, and a new player's game plays and saves.
head -c 5000 "$work/save-cut/keyvalues.db" >"$work/cut.db"
mv "$work/cut.db" "$work/save-cut/keyvalues.db"
cut="$(md5sum <"$work/save-cut/keyvalues.db")"
cat >"$work/fresh.scn" <<'SCN'
launch
real-seconds 2
menu start
seconds 2
expect-state ingame
expect-coins 250
select-course user meadow "Whole"
ride good
expect-run jumped=all faults=0 in-target
flush
SCN
play "$work/save-cut" "$work/fresh.scn"
expect_run "a save cut off mid-write"
expect_log "keyvalues.db is damaged" "a save cut off mid-write"
aside="$(ls "$work/save-cut" | grep '^keyvalues.db.corrupt-' | head -1)"
if [ -z "$aside" ]; then
    fail "the cut save was not kept aside"
else
    [ "$(md5sum <"$work/save-cut/$aside")" = "$cut" ] || fail "the cut save kept aside is not the file as it was"
fi

# A folder in place of the save: kept aside with what is in it, and the game plays.
mv "$work/save-folder/keyvalues.db" "$work/save-folder/old.db"
mkdir -p "$work/save-folder/keyvalues.db"
echo "mine" >"$work/save-folder/keyvalues.db/note.txt"
play "$work/save-folder" "$work/fresh.scn"
expect_run "a folder in place of the save"
expect_log "keyvalues.db is damaged" "a folder in place of the save"
aside="$(ls "$work/save-folder" | grep '^keyvalues.db.corrupt-' | head -1)"
[ -n "$aside" ] && [ "$(cat "$work/save-folder/$aside/note.txt")" = "mine" ] ||
    fail "the folder in place of the save was not kept aside with its files"

finish
