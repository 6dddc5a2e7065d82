#!/usr/bin/env bash
# Fails when a program would load a forbidden shared library, naming each one it found.
# Usage: check-libraries.sh NAME[,NAME...] PROGRAM...
# A name matches every library whose file name begins with it (libQt6OpenGL also catches
# libQt6OpenGLWidgets).
set -uo pipefail
IFS=, read -ra forbidden <<<"$1"
shift
status=0
for program in "$@"; do
    if ! libraries=$(ldd "$program" | awk '{print $1}'); then
        echo "FAIL: cannot list the libraries of $program"
        status=1
        continue
    fi
    for name in "${forbidden[@]}"; do
        while read -r library; do
            [ -n "$library" ] || continue
            echo "FAIL: $(basename "$program") loads $library"
            status=1
        done < <(grep -E "^$name" <<<"$libraries")
    done
done
[ "$status" -eq 0 ] && echo "PASS: $# program(s), none loads ${forbidden[*]}"
exit "$status"
