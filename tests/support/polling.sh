# Bounded waits for the end-to-end shell cases; sourced by their libraries, which define
# fail() (it must not return).

step() { echo "-- [${SECONDS}s] $*"; }

now_us() { echo "${EPOCHREALTIME/./}"; }

# poll SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds; false after SECONDS.
poll() {
    local seconds=$1
    shift
    local deadline=$(($(now_us) + seconds * 1000000))
    until "$@" >/dev/null 2>&1; do
        (($(now_us) < deadline)) || return 1
        sleep 0.05
    done
}

# expect SECONDS WHAT COMMAND...: as poll, failing the case with WHAT.
expect() {
    local seconds=$1 what=$2
    shift 2
    poll "$seconds" "$@" || fail "$what"
}
