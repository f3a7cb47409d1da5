# The report of a start-up benchmark, for run.sh and run-wine.sh: RESULTS names a file of
# lines "PROGRAM field=value ...", one a round and program.

# values PROGRAM FIELD: FIELD over the rounds of PROGRAM, sorted; none when it was not measured.
values() {
    { grep "^$1 " "$RESULTS" || true; } | { grep -o "$2=[0-9.]*" || true; } | cut -d= -f2 | sort -g
}
# summary PROGRAM FIELD TITLE UNIT DECIMALS: median, minimum and maximum.
summary() {
    values "$1" "$2" | awk -v title="$3" -v unit="$4" -v decimals="$5" '
        { v[NR] = $1 }
        END {
            if (NR == 0) exit
            median = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            number = "%10." decimals "f"
            printf "%-44s " number " " number " " number "  %-6s %4d\n",
                title, median, v[1], v[NR], unit, NR
        }'
}
# median PROGRAM FIELD: empty when not measured.
median() {
    values "$1" "$2" | awk '{ v[NR] = $1 } END {
        if (NR) print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# report SETTLE IDLE PROGRAM...: the table of every measure of each PROGRAM, then the first
# one's median time to painted as a ratio of each other's.
report() {
    local settle=$1 idle=$2 program ours theirs
    shift 2
    printf "%-44s %10s %10s %10s  %-6s %4s\n" measure median min max unit runs
    for program in "$@"; do
        summary "$program" mapped_ms "$program: exec to window mapped" ms 1
        summary "$program" painted_ms "$program: exec to window painted" ms 1
        summary "$program" rss_kib "$program: resident memory after ${settle} s idle" KiB 0
    done
    summary "$1" wakeups_per_s "$1: wake-ups while idle (${idle} s)" "/s" 2
    ours=$(median "$1" painted_ms)
    for program in "${@:2}"; do
        theirs=$(median "$program" painted_ms)
        awk -v ours="$ours" -v theirs="$theirs" -v first="$1" -v name="$program" \
            'BEGIN { printf "exec to painted, %s / %-16s %10.2f\n", first, name ":", ours / theirs }'
    done
}
