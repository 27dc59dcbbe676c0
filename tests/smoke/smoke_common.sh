# What both smoke tests use; sourced after `smoke_name` is set.

fail() {
    echo "$smoke_name: $*" >&2
    exit 1
}

# Polls a command up to $1 tenths of a second.
within() {
    local tenths=$1
    shift
    for _ in $(seq 1 "$tenths"); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    return 1
}
