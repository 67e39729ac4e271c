#!/usr/bin/env bash
# The game as a desktop installs it: `cmake --install` into a temporary root under a prefix it
# was not built for, the result moved elsewhere once more, and the play-through run with the
# installed executable from an unrelated working folder, finding its data by itself. Checks the
# installed files, and validates the desktop entry and the metainfo where the validators are.
#     installed_game.sh BUILD_DIR APP_ID "ICON SIZES" DESKTOP_SOURCES
set -euo pipefail
build=$1 id=$2 sizes=$3 sources=$4
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "installed game: $*" >&2; exit 1; }

DESTDIR="$tmp/root" cmake --install "$build" --prefix /opt/wardrobe >/dev/null
mv "$tmp/root/opt/wardrobe" "$tmp/moved"
prefix=$tmp/moved
data=$prefix/share/wardrobe-of-worlds

[ -x "$prefix/bin/wardrobe" ] || fail "no bin/wardrobe"
for f in scenes/Closet1.json scenes/TitleScene.json sounds/Click.ogg sounds/BGM1.ogg prepared/index.txt settings.json; do
  [ -f "$data/$f" ] || fail "the data lacks $f"
done
# Every face the build ships goes with its licence.
if [ -d "$build/data/fonts" ]; then
  for font in "$build"/data/fonts/*.ttf; do
    name=$(basename "$font")
    [ -f "$data/fonts/$name" ] || fail "font $name not installed"
    [ -s "$data/fonts/$name.licence.txt" ] || fail "font $name installed without its licence"
  done
fi
icons=$prefix/share/icons/hicolor
for s in $sizes; do
  [ -s "$icons/${s}x${s}/apps/$id.png" ] || fail "no ${s}x${s} icon"
done
[ -s "$icons/scalable/apps/$id.svg" ] || fail "no scalable icon"
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[ -f "$desktop" ] || fail "no desktop entry"
[ -f "$metainfo" ] || fail "no metainfo"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry names another icon"
# The metainfo's screenshots are the ones the store scenario takes.
for shot in $(grep -o 'screenshots/[a-z_]*\.png' "$metainfo" | sed 's|screenshots/||'); do
  grep -qx "screenshot $shot" "$sources/store_screenshots.scenario" || fail "no scenario takes the screenshot $shot"
done

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate: $desktop"
else
  echo "desktop-file-validate missing (scripts/deps installs desktop-file-utils): entry not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli: $metainfo"
else
  echo "appstreamcli missing (scripts/deps installs appstream): metainfo not validated"
fi

bash "$here/../harness/play_scenario.sh" >"$tmp/playthrough.scenario"
mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
"$prefix/bin/wardrobe" --headless --scenario "$tmp/playthrough.scenario" --save-dir "$tmp/save" --log "$tmp/log" \
  || fail "the installed game did not play through (log: $(tail -n 5 "$tmp/log" 2>/dev/null))"
echo "installed game: played through from $prefix"
