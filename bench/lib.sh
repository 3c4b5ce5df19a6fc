# Shared by the bench scripts. Source after tests/e2e/lib/x11.sh or wayland.sh.
#
#   bench_tools <build dir>        sets XPROBE (the ruler on the X server) and BASELINE (the bare
#                                  Qt palette), built by CMake (targets kazelo_xprobe and
#                                  kazelo_bench_baseline)
#   stats                          numbers on standard input -> "median M  min A  max B  (n N)"
#   median                         numbers on standard input -> their median
#   wait_line <file> <regex> <s>   waits up to <s> seconds for a line matching <regex> in <file>

XPROBE=""
BASELINE=""

bench_tools() {
    XPROBE=$1/bench/kazelo_xprobe
    BASELINE=$1/bench/kazelo_bench_baseline
    local tool
    for tool in "$XPROBE" "$BASELINE"; do
        [[ -x $tool ]] || {
            echo "no $tool: build the bench's targets first (cmake --build $1)" >&2
            exit 1
        }
    done
}

stats() {
    sort -g | awk '{a[NR] = $1}
        END {
            if (NR == 0) { print "no figures"; exit }
            m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
            printf "median %.1f  min %.1f  max %.1f  (n %d)\n", m, a[1], a[NR], NR
        }'
}

median() {
    sort -g | awk '{a[NR] = $1}
        END { if (NR == 0) print "nan"; else print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'
}

wait_line() {
    local file=$1 regex=$2 deadline=$((SECONDS + $3))
    until grep -qE "$regex" "$file" 2>/dev/null; do
        ((SECONDS < deadline)) || return 1
        sleep 0.01
    done
}
