#!/usr/bin/env bash
# Runs one test executable in a clean environment: offscreen, a fresh TOLVA_HOME and
# XDG_RUNTIME_DIR, for "keyring" tests a private D-Bus session with an unlocked secret service,
# for "display" tests a virtual X display with the xcb platform (OpenGL works there), and for
# "mdns" tests a network namespace of their own (see mdns_inside). With --guiless the test runs
# without a platform plugin or a display, so one that starts anything of Qt GUI fails at once.
# Usage: run-test.sh [--guiless] MODE[,MODE...] EXECUTABLE [ARGS...]
#        (modes: plain, keyring, display, mdns; mdns goes alone)
set -uo pipefail
guiless=false
if [ "$1" = --guiless ]; then
    guiless=true
    shift
fi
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
if $guiless; then
    unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY
else
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
fi
export LC_NUMERIC=C

# The mDNS tests run inside new network, mount and process namespaces: lo is the only
# interface, so no multicast ever leaves for a real network, and when the test ends the
# kernel ends whatever is left in them. There: a system bus of our own (a copy of the system
# configuration with its socket and pid file in the scratch folder and its policy includes
# made absolute, or avahi is refused its name) and an mDNS daemon on lo only, its runtime
# folder on a tmpfs of that mount namespace. The test reaches them through
# DBUS_SYSTEM_BUS_ADDRESS; both daemons are ended by their process ids.
mdns_inside() {
    local scratch=$1
    shift
    local bus=$scratch/mdns-bus
    mkdir -p "$bus"
    if ! ip link set lo up || ! ip link set lo multicast on || ! mount -t tmpfs -o mode=0755 tolva-mdns /run; then
        echo "run-test: cannot set up the mDNS test namespace" >&2
        return 1
    fi
    mkdir -p /run/avahi-daemon
    sed -e "s|<listen>[^<]*</listen>|<listen>unix:path=$bus/socket</listen>|" \
        -e "s|<pidfile>[^<]*</pidfile>|<pidfile>$bus/pid</pidfile>|" \
        -e "s|<includedir>system.d</includedir>|<includedir>/usr/share/dbus-1/system.d</includedir>|" \
        -e "/<user>/d" -e "/<fork\/>/d" -e "/<syslog\/>/d" \
        /usr/share/dbus-1/system.conf >"$bus/system.conf"
    printf '%s\n' '[server]' 'use-ipv4=yes' 'use-ipv6=no' 'allow-interfaces=lo' 'enable-dbus=yes' \
        '[wide-area]' 'enable-wide-area=no' '[publish]' 'publish-hinfo=no' 'publish-workstation=no' \
        >"$scratch/avahi-daemon.conf"
    dbus-daemon --config-file="$bus/system.conf" --nofork >"$scratch/dbus.log" 2>&1 &
    local bus_pid=$!
    local i
    for i in $(seq 100); do [ -S "$bus/socket" ] && break; sleep 0.05; done
    export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$bus/socket"
    avahi-daemon -f "$scratch/avahi-daemon.conf" --no-rlimits --no-drop-root --no-chroot \
        >"$scratch/avahi.log" 2>&1 &
    local avahi_pid=$!
    for i in $(seq 200); do grep -q "Server startup complete" "$scratch/avahi.log" && break; sleep 0.05; done
    local code=0
    if grep -q "Server startup complete" "$scratch/avahi.log"; then
        "$@" || code=$?
    else
        echo "run-test: the mDNS daemon did not start in the test namespace:" >&2
        cat "$scratch/dbus.log" "$scratch/avahi.log" >&2
        code=1
    fi
    kill "$avahi_pid" "$bus_pid" 2>/dev/null
    wait "$avahi_pid" "$bus_pid" 2>/dev/null
    return $code
}

if [ "$mode" = mdns ]; then
    if [ "$(id -u)" -ne 0 ]; then
        # The test says why it skips.
        export TOLVA_MDNS_UNAVAILABLE="it needs root for a network namespace of its own (mDNS never runs on this machine's own network)"
        "$@"
        exit
    fi
    unshare --net --mount --pid --fork --kill-child --mount-proc --propagation private \
        bash -c "$(declare -f mdns_inside); mdns_inside \"\$@\"" mdns "$scratch" "$@"
    exit
fi

if [[ ",$mode," == *,display,* ]]; then
    export QT_QPA_PLATFORM=xcb
    # The X keyboard library hands strndup a buffer without a terminator, which strndup allows
    # (it stops at its length) but the sanitizer's strict string checks report.
    # The software GL driver is unloaded before the leak check runs, so the few bytes it keeps
    # show without a library name and no suppression can name them: leaks are checked by the
    # same code's offscreen tests; memory errors are still caught here.
    if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0:detect_leaks=0"; fi
    # With a display and no session bus, libdbus tries to start a bus (for the sound server's
    # client, from a player's thread) by forking, and a sanitizer build's child of a threaded
    # process can stop for good on a lock another thread held. No bus launcher is installed, so
    # the attempt fails anyway: an address that does not exist fails the same, without the fork.
    # A keyring test's private bus replaces it.
    export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-unix:path=$scratch/no-session-bus}
    set -- xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
fi

if [[ ",$mode," == *,keyring,* ]]; then
    # The daemon reads the unlock password from standard input. With an empty one it never
    # creates the login collection, and every store then fails; this keyring lives in the
    # scratch folder and dies with it, so any fixed text serves.
    # The daemon returns before it owns its bus name (seen in 2 of 16 runs started together), and
    # a test that asked in that moment had the bus start a second daemon from its activation
    # file; a keyring that is not open asks its unlock prompt, which nobody sees, so every call
    # would wait out the store's limit. The test starts once the name is owned and the login
    # collection is open, and fails at once with a reason when that does not come.
    dbus-run-session -- bash -c '
        echo -n "tolva-test-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
        ask() { dbus-send --session --print-reply --reply-timeout=2000 "$@" 2>/dev/null; }
        for i in $(seq 200); do
            if ask --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
                    string:org.freedesktop.secrets | grep -q "boolean true" &&
                ask --dest=org.freedesktop.secrets /org/freedesktop/secrets/collection/login \
                    org.freedesktop.DBus.Properties.Get string:org.freedesktop.Secret.Collection \
                    string:Locked | grep -q "boolean false"; then
                exec "$@"
            fi
            sleep 0.05
        done
        echo "run-test: the secret service did not come up unlocked in 10 s" >&2
        exit 1' keyring "$@"
else
    "$@"
fi
