# shellcheck shell=bash
# Shared by play.sh and test.sh: the package list, the install check and the preset build steps.
# Sourced, never run; the caller sets `set -euo pipefail`.

# The Debian 12 packages the build needs. One list, so the two commands can never disagree.
HOOFLINE_PACKAGES=(
    build-essential cmake ninja-build pkg-config libgtest-dev libbenchmark-dev
    libbullet-dev libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev
    libpugixml-dev libsqlite3-dev sqlite3 nlohmann-json3-dev libglm-dev
    libcurl4-openssl-dev libpng-dev libstb-dev libfluidsynth-dev timgm6mb-soundfont
    libgl-dev libgl1-mesa-dri xvfb xauth fonts-dejavu-core
    clang libclang-rt-14-dev clang-format ccache python3
)

HOOFLINE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
HOOFLINE_JOBS="$(nproc)"
# ccache keys on paths relative to the clone, so two clones (or worktrees) share their cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$HOOFLINE_ROOT}"
# The presets share sources: without the build folder in the hash, the engine-only preset reuses
# the default preset's objects. Precompiled headers need the two sloppiness settings to be cached.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"

hoofline_say() {
    printf '%s\n' "$*" >&2
}

# Prints the packages among "$@" that dpkg does not report as fully installed, one per line.
# A package that dpkg has never heard of, or that was removed with its config kept, counts as missing.
hoofline_missing_packages() {
    local -A installed=()
    local name status
    while IFS=' ' read -r name status; do
        if [[ "$status" == "install ok installed" ]]; then
            installed["$name"]=1
        fi
    done < <(dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null || true)
    local pkg
    for pkg in "$@"; do
        if [[ -z "${installed[$pkg]:-}" ]]; then
            printf '%s\n' "$pkg"
        fi
    done
}

# Installs whatever is missing. As root it installs directly; otherwise it prints the command to
# run and fails, because a build without the libraries would only fail later and less clearly.
hoofline_ensure_packages() {
    if ! command -v dpkg-query >/dev/null 2>&1; then
        hoofline_say "No dpkg-query here: this is not a Debian system, so packages are not checked."
        hoofline_say "Make sure the equivalents of these Debian packages are installed:"
        hoofline_say "  ${HOOFLINE_PACKAGES[*]}"
        return 0
    fi
    local missing=()
    mapfile -t missing < <(hoofline_missing_packages "${HOOFLINE_PACKAGES[@]}")
    if ((${#missing[@]} == 0)); then
        return 0
    fi
    if [[ "$(id -u)" -ne 0 ]]; then
        hoofline_say "Missing Debian packages: ${missing[*]}"
        hoofline_say "Install them, then run this command again:"
        hoofline_say ""
        hoofline_say "  sudo apt-get install --no-install-recommends ${missing[*]}"
        hoofline_say ""
        hoofline_say "(If apt cannot find a package, run 'sudo apt-get update' first.)"
        return 1
    fi
    hoofline_say "Installing missing packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
}

# Configures a preset's build folder the first time only. Later builds let Ninja re-run CMake when
# a CMakeLists.txt changes, which is cheaper and keeps the cache. A folder left half-configured by
# a failed run (cache but no build.ninja) is configured again.
hoofline_configure() {
    local preset="$1"
    local dir="$HOOFLINE_ROOT/build/$preset"
    if [[ -f "$dir/CMakeCache.txt" && -f "$dir/build.ninja" ]]; then
        return 0
    fi
    (cd "$HOOFLINE_ROOT" && cmake --preset "$preset")
}

# Configures if needed, then builds incrementally. Extra arguments go to `cmake --build`.
hoofline_build() {
    local preset="$1"
    shift
    hoofline_configure "$preset" || return 1
    (cd "$HOOFLINE_ROOT" && cmake --build --preset "$preset" --parallel "$HOOFLINE_JOBS" "$@")
}
