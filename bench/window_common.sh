# Shared by the window benchmarks (sourced): a virtual display, and a save
# folder of a player who has seen the opening and answered the consent form.
command -v Xvfb >/dev/null || fail "Xvfb is not installed (sudo apt-get install xvfb)"
work=$(mktemp -d)
xpid= gpid=
cleanup() {
    [ -n "$gpid" ] && kill "$gpid" 2>/dev/null || true
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

start_display() {
    display=:$((90 + RANDOM % 400))
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xpid=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
    [ -e "/tmp/.X11-unix/X${display#:}" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=$display SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
}

# make_save DIR SNAPSHOT_JSON: the opening seen, consent answered, the snapshot given
# (for example '{"howto":false}' once the how-to card was closed).
make_save() {
    mkdir -p "$1"
    printf 'accepted\n' >"$1/ConsentChoice"
    python3 - "$1/SaveFile" "$2" <<'PY'
import sys, zlib
line = '{"format":2,"flags":{"Gotopening":true},"snapshot":%s}' % sys.argv[2]
open(sys.argv[1], "w").write(line + "\ncheck %08x\n" % (zlib.crc32(line.encode()) & 0xffffffff))
PY
}

# CPU seconds (user + system) of a running process so far.
cpu_of() { awk -v hz="$(getconf CLK_TCK)" '{printf "%.3f", ($14 + $15) / hz}' "/proc/$1/stat"; }
