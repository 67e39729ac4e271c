#!/usr/bin/env bash
# A folder or a FIFO in the place of each kind of file the game reads: the
# game says which file and what is wrong with it, and never waits on the FIFO
# (each run is cut off after a few seconds, which a start never needs, and
# killed if it does not end then: a wait in open() outlasts SIGTERM). What
# the game cannot do without ends the start; what it can (prepared pictures,
# line breaks, the player's settings) is logged and the game plays on.
#   wrong_shape_files.sh APP DATA
set -uo pipefail
app=$1 data=$(cd "$2" && pwd)  # cp -s links only from a whole path
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

width=$(awk '$4 == "art/title/back.svg" { print $3 }' "$data/prepared/index.txt")
[ -n "$width" ] || { echo "FAIL: the title's background is not prepared"; exit 1; }

# kind | file, in the data folder or the save folder | language | how the game goes on
cases="prepared picture|data/prepared/art/title/back.svg.$width.pix|en|plays
prepared pictures' index|data/prepared/index.txt|en|plays
line breaks|data/strings/line_breaks.json|en|plays
English strings|data/strings/en.json|en|ends
Japanese strings|data/strings/ja.json|ja|ends
settings|data/settings.json|en|ends
player's settings|save/settings.json|en|plays
scene|data/scenes/TitleScene.json|en|ends
Latin font|data/fonts/latin.ttf|en|ends
Japanese font|data/fonts/japanese.ttf|en|ends"

# A fresh data folder of links to the real files, and an empty save folder.
fresh() {
    rm -rf "$work/data" "$work/save" "$work/log"
    cp -rs "$data" "$work/data" && mkdir "$work/save"
}
run() {
    printf 'lang %s\nstart\nscreenshot a.png\nscreenshot b.png\n' "$1" >"$work/s.scenario"
    out=$(timeout -k 2 10 "$app" --headless --scenario "$work/s.scenario" --save-dir "$work/save" --data "$work/data" \
        --screenshots "$work/shots" --log "$work/log" 2>&1)
    status=$?
}

while IFS='|' read -r kind file lang goes; do
    for shape in folder FIFO; do
        fresh
        target="$work/$file"
        rm -f "$target"
        if [ "$shape" = folder ]; then
            mkdir "$target"
            said="$target is a folder, not a file"
        else
            mkfifo "$target"
            said="$target is not a regular file (it is a FIFO)"
        fi
        run "$lang"
        what="$kind, a $shape"
        if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then fail "$what: the game waited on it"; continue; fi
        grep -qF "$said" <<<"$out" || fail "$what: exit $status, not named: $out"
        if [ "$goes" = ends ]; then
            [ "$status" -eq 1 ] || fail "$what: exit $status, not 1"
        else
            [ "$status" -eq 0 ] || fail "$what: exit $status, not 0: $out"
            [ "$(grep -cF "$said" "$work/log")" -eq 1 ] || fail "$what: not logged once: $(cat "$work/log")"
        fi
    done
done <<<"$cases"

# A prepared picture whose bytes are damaged: named once, and drawn from its source.
fresh
target="$work/data/prepared/art/title/back.svg.$width.pix"
rm "$target"
printf 'WPX2 not pixels' >"$target"
run en
[ "$status" -eq 0 ] || fail "damaged prepared picture: exit $status: $out"
[ "$(grep -cF "$target is damaged; drawing art/title/back.svg from its source" "$work/log")" -eq 1 ] ||
    fail "damaged prepared picture: not logged once: $(cat "$work/log")"

# No strings file at all is named as missing, once, not as each text key it lacks.
fresh
rm "$work/data/strings/en.json"
run en
[ "$status" -eq 1 ] || fail "no strings file: exit $status, not 1"
[ "$(grep -cF "$work/data/strings/en.json does not exist" <<<"$out")" -eq 1 ] || fail "no strings file: $out"
grep -q "text key" <<<"$out" && fail "no strings file, told as missing keys: $out"

[ "$failed" -eq 0 ] && echo "ok"
exit "$failed"
