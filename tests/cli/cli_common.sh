# Shared by the command-line checks: a fresh work folder, a failure count, and the summary that
# sets the exit status. Sourced with the game's path in $1 and the work folder in $2.
game="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work"
failures=0

fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "all checks passed"
}
