#!/usr/bin/env bash
# The app run as a user runs its tour: a tour of one step in a home of its own writes its
# picture and its index, ends with success and leaves no home behind, in the temporary folder
# the user names or, without one, in memory where the system has it.
# Usage: check-tour-run.sh PROGRAM
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tmp" "$work/runtime"
chmod 700 "$work/runtime"
printf 'wait 3 | tabbar\n' >"$work/script.txt"
if ! TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen "$program" --tour "$work/out" --tour-script "$work/script.txt" \
    >"$work/log" 2>&1; then
    cat "$work/log"
    echo "FAIL: the tour did not end with success"
    exit 1
fi
for file in 01.png index.html; do
    if [ ! -s "$work/out/$file" ]; then
        echo "FAIL: the tour wrote no $file"
        exit 1
    fi
done
if [ -n "$(ls -A "$work/tmp")" ]; then
    echo "FAIL: the tour left its home behind:"
    ls -la "$work/tmp"
    exit 1
fi

# Without a temporary folder named, the home lies in memory when /dev/shm is memory.
if ! env -u TMPDIR XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen "$program" --tour "$work/out2" \
    --tour-script "$work/script.txt" >"$work/log2" 2>&1; then
    cat "$work/log2"
    echo "FAIL: the tour without TMPDIR did not end with success"
    exit 1
fi
home=$(sed -n 's/.*tour: its home is //p' "$work/log2" | head -n 1)
if [ -z "$home" ]; then
    cat "$work/log2"
    echo "FAIL: the tour did not say where its home was"
    exit 1
fi
if [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ] && [ -w /dev/shm ] && [ "${home#/dev/shm/}" = "$home" ]; then
    echo "FAIL: the tour's home was $home, not in memory"
    exit 1
fi
if [ -e "$home" ]; then
    echo "FAIL: the tour left its home $home behind"
    exit 1
fi
echo "PASS: one picture and the index written, nothing left behind, the home in memory without TMPDIR"
