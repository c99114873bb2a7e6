# Sourced by the real-X test scripts: start_xvfb starts an X server of the
# script's own on a free display (Xvfb picks it and writes its number once it
# accepts clients), sets xvfb_pid and exports DISPLAY. It needs the calling
# script's $work directory and fail function.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    tries=0
    while [ ! -s "$work/display" ]; do
        tries=$((tries + 1))
        [ $tries -le 100 ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
        sleep 0.1
    done
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
}
