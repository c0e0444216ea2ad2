#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit tests and scenarios, in the default
# build, the engine-only build (which proves engine/ stands alone) and the sanitizer build.
#
#   scripts/test.sh           all three presets
#   scripts/test.sh --quick   the default preset only
set -euo pipefail

# shellcheck source=scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

usage() {
    echo "usage: scripts/test.sh [--quick]"
    echo "  --quick  build and test only the default preset (skips engine-only and asan)"
}

presets=(default engine-only asan)
for arg in "$@"; do
    case "$arg" in
    --quick) presets=(default) ;;
    -h | --help)
        usage
        exit 0
        ;;
    *)
        usage >&2
        exit 2
        ;;
    esac
done

header() {
    printf '\n==== %s ====\n' "$*"
}

hoofline_ensure_packages

# One line per stage for the closing summary. Counts come from ctest's own summary line; a stage
# whose tests never ran reports no counts rather than made-up ones.
results=()
totalPassed=0
totalFailed=0
counted=1
failed=0

# The style is the checked-in .clang-format; a file that drifts from it fails the run, like a
# failed test, but the builds and tests still run so one run shows everything.
header "format check"
formatLog="$(mktemp)"
if (cd "$HOOFLINE_ROOT" && git ls-files -z '*.cpp' '*.h' 2>/dev/null |
    xargs -0 -r clang-format --dry-run --Werror) >"$formatLog" 2>&1; then
    results+=("format: OK")
else
    grep -E '^[^ ]+:[0-9]+:[0-9]+: ' "$formatLog" | cut -d: -f1 | sort -u | sed 's/^/needs clang-format: /'
    results+=("format: FAILED (clang-format -i the files above)")
    failed=1
fi
rm -f "$formatLog"

buildFailed=0
for preset in "${presets[@]}"; do
    if ((buildFailed)); then
        # The other presets build the same sources; they would fail the same way, only slower.
        results+=("$preset: not run (an earlier build failed)")
        continue
    fi
    header "$preset: build"
    start=$SECONDS
    if ! hoofline_build "$preset"; then
        results+=("$preset: BUILD FAILED")
        failed=1
        counted=0
        buildFailed=1
        continue
    fi

    header "$preset: tests"
    log="$HOOFLINE_ROOT/build/$preset/ctest-output.log"
    testStatus=0
    (cd "$HOOFLINE_ROOT" &&
        ctest --preset "$preset" --parallel "$HOOFLINE_JOBS" --no-tests=error) 2>&1 | tee "$log" ||
        testStatus=$?
    elapsed=$((SECONDS - start))

    summary="$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)"
    if [[ -n "$summary" ]]; then
        read -r nFailed nTotal < <(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/' <<<"$summary")
        nPassed=$((nTotal - nFailed))
        totalPassed=$((totalPassed + nPassed))
        totalFailed=$((totalFailed + nFailed))
        line="$preset: $nPassed passed, $nFailed failed (${elapsed}s)"
    else
        counted=0
        line="$preset: tests did not report a result (${elapsed}s)"
    fi
    if ((testStatus != 0)); then
        failed=1
        line+=" - FAILED"
    fi
    results+=("$line")
done

header "summary"
for line in "${results[@]}"; do
    echo "$line"
done
if ((counted)); then
    echo "$totalPassed passed, $totalFailed failed"
fi
if ((failed)); then
    echo "RESULT: FAILED"
    exit 1
fi
echo "RESULT: OK"
