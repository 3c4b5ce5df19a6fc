#!/usr/bin/env bash
# Installs the Debian packages Kazelo needs for what you want to do. Each purpose is a list in
# scripts/packages/<purpose>.txt (build-core, build-x11, build-wayland, build-gnome, build-bench,
# run, test-quick, test-x11, test-wayland, test-gnome, test-wine, test-package, windows, fuzz);
# two names stand for several lists:
#   build   a build with every Linux backend: build-core build-x11 build-wayland build-gnome
#   all     every list (the default)
#
#   install-deps.sh [PURPOSE...]         installs what is missing; safe to run repeatedly, uses
#                                        sudo when not run as root
#   install-deps.sh --list [PURPOSE...]  prints the packages, one a line, and installs nothing
set -euo pipefail
lists=$(cd "$(dirname "$0")/packages" && pwd)

list_only=0
if [[ ${1:-} == --list ]]; then
    list_only=1
    shift
fi
(($#)) || set -- all

purposes=()
for purpose in "$@"; do
    case $purpose in
        build) purposes+=(build-core build-x11 build-wayland build-gnome) ;;
        all) for file in "$lists"/*.txt; do purposes+=("$(basename "$file" .txt)"); done ;;
        *)
            [[ -f $lists/$purpose.txt ]] || {
                echo "install-deps: no list $purpose (scripts/packages/$purpose.txt)" >&2
                exit 2
            }
            purposes+=("$purpose")
            ;;
    esac
done

mapfile -t packages < <(for purpose in "${purposes[@]}"; do
    sed 's/#.*//' "$lists/$purpose.txt" | tr -s ' \t' '\n'
done | grep -v '^$' | sort -u)
if ((list_only)); then
    printf '%s\n' "${packages[@]}"
    exit 0
fi
wants() { [[ " ${purposes[*]} " == *" $1 "* ]]; }

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: all packages present for ${purposes[*]}"
else
    echo "install-deps: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi

# Wine takes its ANSI code page from the locale: the Windows tests run under ja_JP.UTF-8 (932).
if wants test-wine && ! locale -a | grep -qix 'ja_JP.utf8'; then
    echo "install-deps: making the locale ja_JP.UTF-8"
    $SUDO localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi
# An xterm outside a UTF-8 locale asks the clipboard for Compound Text.
if wants test-x11 && ! locale -a | grep -qix 'ja_JP.eucjp'; then
    echo "install-deps: making the locale ja_JP.EUC-JP"
    $SUDO localedef -i ja_JP -f EUC-JP ja_JP.EUC-JP
fi
