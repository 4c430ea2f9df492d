# Sourced by the test scripts: `stage NAME COMMAND…` runs one stage of the
# test run and prints how long it took, so that every run shows where its
# time goes.
stage() {
    local name=$1 started=$SECONDS
    shift
    "$@"
    echo "Stage $name: $((SECONDS - started)) s"
}
