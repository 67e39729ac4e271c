#!/usr/bin/env bash
# Bad flags and values: one line and status 2. No display without --headless: one line, non-zero, no hang.
set -uo pipefail
app=$1 data=$2
fail() { echo "FAIL: $*"; exit 1; }

expect_status() {  # status, then the command
    local want=$1; shift
    local out status
    out=$("$@" 2>&1); status=$?
    [ "$status" -eq "$want" ] || fail "'$*' exited $status, expected $want: $out"
    printf '%s\n' "$out"
}

# Captured first: grep -q stops reading early, which would break the pipe under pipefail.
help=$(expect_status 0 "$app" --help) || exit 1
grep -q -- "--scenario" <<<"$help" || fail "--help lists the options"
version=$(expect_status 0 "$app" --version) || exit 1
grep -q "wardrobe-fixture" <<<"$version" || fail "--version names the program"
for bad in "--frobnicate" "--lang de" "--scenario /no/such/file" "--data /no/such/dir"; do
    # shellcheck disable=SC2086
    out=$(expect_status 2 "$app" $bad) || exit 1
    [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "'$bad' should print one line, got: $out"
done

save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
# No display: asked for one that is not there, left to SDL's own choice (which may settle for a
# driver that shows nothing), or given one that shows nothing.
for driver in x11 "" offscreen dummy; do
    if [ -n "$driver" ]; then video=(SDL_VIDEODRIVER="$driver"); else video=(-u SDL_VIDEODRIVER); fi
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY "${video[@]}" timeout 20 "$app" --save-dir "$save" --data "$data" 2>&1); status=$?
    [ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "no display ($driver): expected a quick failure, got status $status"
    grep -q -- "--headless" <<<"$out" || fail "no display ($driver): the message should point to --headless: $out"
done

# A missing font is named, with the package that brings it: here only the Japanese face is to be found.
fonts=$(mktemp -d)
ja_dir=$(dirname "$(fc-match -f '%{file}' 'IPAPGothic:lang=ja')")
printf '<fontconfig><dir>%s</dir><cachedir>%s/cache</cachedir></fontconfig>\n' "$ja_dir" "$fonts" >"$fonts/fonts.conf"
out=$(FONTCONFIG_FILE="$fonts/fonts.conf" timeout 20 "$app" --headless --save-dir "$save" --data "$data" 2>&1); status=$?
rm -rf "$fonts"
[ "$status" -eq 1 ] || fail "no Latin font: expected status 1, got $status: $out"
grep -q "DejaVu Sans is not installed" <<<"$out" && grep -q "fonts-dejavu-core" <<<"$out" || fail "no Latin font: not named: $out"

# A broken scene file stops the app before the first frame and names the problems.
broken=$(mktemp -d)
cp -r "$data"/. "$broken"/
sed -i 's/"Probe.Open"/"Probe.Opne"/; s/"art\/door.svg"/"art\/dor.svg"/' "$broken/scenes/Fixture.json"
out=$(timeout 20 "$app" --headless --save-dir "$save" --data "$broken" 2>&1); status=$?
rm -rf "$broken"
[ "$status" -eq 1 ] || fail "broken scene: expected status 1, got $status"
grep -q "has no handler 'Opne'" <<<"$out" || fail "broken scene: unknown handler not reported: $out"
grep -q 'picture "art/dor.svg" not found' <<<"$out" || fail "broken scene: missing picture not reported: $out"
echo "ok"
