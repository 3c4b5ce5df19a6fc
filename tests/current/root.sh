#!/usr/bin/env bash
# Test beds of today's desktops: a Debian root file system per suite (trixie: Debian 13;
# sid: unstable), made with mmdebstrap from the Debian mirror apt uses here and cached under
# ~/.cache/kazelo/roots, with the compilers, Qt and desktops of that release.
#
#   root.sh make <suite>          makes the root unless the cache holds one of the same package
#                                 list; prints its folder
#   root.sh run <suite> <cmd...>  runs the command as root inside it, with /proc, /sys, /dev,
#                                 /dev/pts, /dev/shm, /run and /tmp mounted; afterwards every
#                                 process left inside is ended and every mount undone. The
#                                 source tree is copied to /src first. Runs of one root take
#                                 turns (a lock).
#   root.sh fresh <suite> <packages> <cmd...>
#                                 a new, minimal root of the suite with just these packages (a
#                                 comma-separated list; a path names a local .deb), the command
#                                 run inside as in `run` (the source tree at /src), the root
#                                 removed afterwards
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_tree=$(cd "$here/../.." && pwd)
cache=${KAZELO_ROOTS:-${XDG_CACHE_HOME:-$HOME/.cache}/kazelo/roots}

die() {
    echo "root.sh: $*" >&2
    exit 1
}

# The mirror of the machine's own Debian sources (deb822 or one-line), else Debian's.
mirror() {
    local uri
    uri=$(grep -hsE '^URIs:' /etc/apt/sources.list.d/debian.sources | awk '{print $2}' |
        grep -v security | head -n1)
    [[ -n $uri ]] || uri=$(grep -hsE '^deb ' /etc/apt/sources.list | awk '{print $2}' |
        grep -v security | head -n1)
    echo "${uri:-http://deb.debian.org/debian}"
}

packages() {
    grep -v '^#' "$here/packages.txt" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'
}

# The cache key: the suite and its package list.
stamp_of() {
    { echo "$1"; packages; } | sha256sum | cut -c1-16
}

need_mmdebstrap() {
    command -v mmdebstrap >/dev/null || {
        echo "root.sh: installing mmdebstrap" >&2
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            -o DPkg::Lock::Timeout=600 mmdebstrap >&2
    }
}

make_root() {
    local suite=$1 root=$cache/$1 stamp
    stamp=$(stamp_of "$suite")
    if [[ -f $root/.kazelo-stamp && $(cat "$root/.kazelo-stamp") == "$stamp" ]]; then
        echo "$root"
        return
    fi
    need_mmdebstrap
    mkdir -p "$cache"
    # Made beside the cache entry and moved in whole: an interrupted run leaves no half root.
    local new=$cache/.$suite.new
    rm -rf "$new"
    echo "root.sh: making the $suite root from $(mirror) (a few minutes)" >&2
    # Unstable's Release on a dated mirror is past its Valid-Until.
    mmdebstrap --variant=apt --quiet \
        --aptopt='Acquire::Check-Valid-Until "false"' \
        --aptopt='APT::Install-Recommends "false"' \
        --include="$(packages | tr ' ' ',')" \
        "$suite" "$new" "$(mirror)" >&2 || die "mmdebstrap $suite failed"
    echo "$stamp" >"$new/.kazelo-stamp"
    rm -rf "$root"
    mv "$new" "$root"
    echo "$root"
}

# Every process whose root is this root, ended (TERM, then KILL).
end_processes() {
    local root=$1 pid pids i
    for i in 1 2 3 4 5 6 7 8 9 10 11; do
        pids=()
        for pid in /proc/[0-9]*; do
            [[ $(readlink "$pid/root" 2>/dev/null) == "$root" ]] && pids+=("${pid#/proc/}")
        done
        ((${#pids[@]})) || return 0
        if ((i == 1)); then
            kill -TERM "${pids[@]}" 2>/dev/null || true
        elif ((i > 5)); then
            kill -KILL "${pids[@]}" 2>/dev/null || true
        fi
        sleep 0.5
    done
    echo "root.sh: processes left in $root: ${pids[*]}" >&2
    return 1
}

# Undoes the mounts under the root, the deepest first.
unmount_all() {
    local root=$1 target status=0
    while read -r target; do
        umount "$target" 2>/dev/null || umount -l "$target" || status=1
    done < <(awk -v r="$root/" 'index($2, r) == 1 {print $2}' /proc/mounts | sort -r)
    return "$status"
}

mount_all() {
    local root=$1
    mount -t proc proc "$root/proc"
    mount --bind /sys "$root/sys"
    mount --bind /dev "$root/dev"
    mount --bind /dev/pts "$root/dev/pts"
    mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
    mount -t tmpfs -o mode=755 run "$root/run"
    mount -t tmpfs -o mode=1777 tmp "$root/tmp"
}

# The tree as git knows it, with what is not committed yet, at /src.
copy_source() {
    local root=$1
    rm -rf "$root/src"
    mkdir -p "$root/src"
    (cd "$source_tree" && git ls-files -co --exclude-standard -z |
        tar --null -T - -cf - 2>/dev/null) | tar -xf - -C "$root/src"
}

run_in() {
    local suite=$1
    shift
    # Global: the EXIT trap needs it once this function has returned.
    root=$cache/$suite
    [[ -f $root/.kazelo-stamp ]] || die "no $suite root: run 'root.sh make $suite' first"
    exec 9>"$cache/$suite.lock"
    flock 9
    # What an earlier run left (a killed test) is cleaned first.
    end_processes "$root" || true
    unmount_all "$root" || true
    trap 'end_processes "$root"; unmount_all "$root"' EXIT
    mount_all "$root"
    copy_source "$root"
    local status=0
    chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 TERM=dumb "$@" || status=$?
    return "$status"
}

fresh_in() {
    local suite=$1 packages=$2
    shift 2
    root=$(mktemp -d /tmp/kazelo-fresh-root.XXXXXX)
    trap 'end_processes "$root"; unmount_all "$root"; rm -rf --one-file-system "$root"' EXIT
    need_mmdebstrap
    echo "root.sh: making a fresh $suite root with $packages" >&2
    # Packages by name come with the root; local .deb files are installed in it afterwards by
    # apt, which fetches what they depend on.
    local names=() files=() package
    IFS=, read -ra packages <<<"$packages"
    for package in "${packages[@]}"; do
        if [[ -f $package ]]; then files+=("$package"); else names+=("$package"); fi
    done
    mmdebstrap --variant=apt --quiet \
        --aptopt='Acquire::Check-Valid-Until "false"' \
        --aptopt='APT::Install-Recommends "false"' \
        --include="$(IFS=,; echo "${names[*]}")" "$suite" "$root" "$(mirror)" >&2 ||
        die "mmdebstrap $suite failed"
    mount_all "$root"
    copy_source "$root"
    if ((${#files[@]})); then
        local inside=()
        for package in "${files[@]}"; do
            cp "$package" "$root/tmp/"
            inside+=("/tmp/$(basename "$package")")
        done
        # mmdebstrap leaves no package lists behind.
        chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
            DEBIAN_FRONTEND=noninteractive sh -c \
            'apt-get -o Acquire::Check-Valid-Until=false update -qq && apt-get install -y -qq "$@"' \
            apt "${inside[@]}" >&2 ||
            die "the packages ${files[*]} do not install in a fresh $suite root"
    fi
    chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 TERM=dumb "$@"
}

case ${1:-} in
    make) make_root "${2:?suite}" ;;
    run)
        suite=${2:?suite}
        shift 2
        run_in "$suite" "$@"
        ;;
    fresh)
        suite=${2:?suite}
        packages=${3:?packages}
        shift 3
        fresh_in "$suite" "$packages" "$@"
        ;;
    *) die "usage: root.sh make <suite> | run <suite> <command...> | fresh <suite> <packages> <command...>" ;;
esac
