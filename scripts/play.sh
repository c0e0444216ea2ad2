#!/usr/bin/env bash
# Installs what is missing, builds the game (default preset) and starts it. Any arguments are passed
# to the game, e.g. scripts/play.sh --headless --scenario tests/scenarios/x.scn
set -euo pipefail

# shellcheck source=scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

hoofline_ensure_packages
hoofline_build default --target hoofline

game="$HOOFLINE_ROOT/build/default/app/hoofline"

# Without a display SDL would quietly fall back to an invisible offscreen window, which looks like
# a hang. Say so instead, unless the caller asked for a headless run or chose a video driver.
wantsWindow=1
for arg in "$@"; do
    if [[ "$arg" == "--headless" ]]; then
        wantsWindow=0
    fi
done
if ((wantsWindow)) && [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${SDL_VIDEODRIVER:-}" ]]; then
    hoofline_say "No display: neither DISPLAY nor WAYLAND_DISPLAY is set, so the game has nowhere to open its window."
    hoofline_say "The game is built: $game"
    hoofline_say "Run it without a window:"
    hoofline_say "  scripts/play.sh --headless --scenario FILE      (e.g. tests/scenarios/<name>.scn)"
    hoofline_say "Or under a virtual X server:"
    hoofline_say "  xvfb-run -a scripts/play.sh"
    exit 1
fi

# Run from the caller's folder so relative paths in the arguments mean what the caller meant.
exec "$game" "$@"
