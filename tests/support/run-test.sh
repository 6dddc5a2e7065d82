#!/usr/bin/env bash
# Runs one test executable in a clean environment: offscreen, a fresh TOLVA_HOME and
# XDG_RUNTIME_DIR, for "keyring" tests a private D-Bus session with an unlocked secret
# service, for "display" tests a virtual X display with the xcb platform (OpenGL works there).
# Usage: run-test.sh MODE[,MODE...] EXECUTABLE [ARGS...]  (modes: plain, keyring, display)
set -uo pipefail
mode=$1
shift
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tolva-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TOLVA_HOME="$scratch/home"
export XDG_RUNTIME_DIR="$scratch/run"
export XDG_DATA_HOME="$scratch/data"
export XDG_CONFIG_HOME="$scratch/config"
export XDG_CACHE_HOME="$scratch/cache"
export HOME="$scratch/userhome"
mkdir -p "$TOLVA_HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export LC_NUMERIC=C

if [[ ",$mode," == *,display,* ]]; then
    export QT_QPA_PLATFORM=xcb
    # The X keyboard library hands strndup a buffer without a terminator, which strndup allows
    # (it stops at its length) but the sanitizer's strict string checks report.
    # The software GL driver is unloaded before the leak check runs, so the few bytes it keeps
    # show without a library name and no suppression can name them: leaks are checked by the
    # same code's offscreen tests; memory errors are still caught here.
    if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0:detect_leaks=0"; fi
    set -- xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
fi

if [[ ",$mode," == *,keyring,* ]]; then
    # The daemon reads the unlock password from standard input. With an empty one it never
    # creates the login collection, and every store then fails; this keyring lives in the
    # scratch folder and dies with it, so any fixed text serves.
    dbus-run-session -- bash -c '
        echo -n "tolva-test-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
        exec "$@"' keyring "$@"
else
    "$@"
fi
