#!/usr/bin/env bash
# Without --save-dir the save goes where the XDG base directory rules put it, whatever the
# working folder: XDG_DATA_HOME only when absolute, else HOME's .local/share. No usable
# folder is a start refused with the folder named, never a save in the working folder.
set -uo pipefail
app=$(realpath "$1") data=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
printf 'start\nexpect scene Fixture\n' >"$work/s.scenario"
mkdir -p "$work/cwd" "$work/home" "$work/xdg"
touch "$work/a-file"
inside=wardrobe-of-worlds/WardrobeOfWorlds

run() {  # the environment's changes, then the status wanted; sets $out
    local want=${*: -1}
    out=$(cd "$work/cwd" && env "${@:1:$#-1}" timeout 20 "$app" --headless --scenario "$work/s.scenario" --data "$data" 2>&1)
    local status=$?
    [ "$status" -eq "$want" ] || fail "$*: exit $status, expected $want: $out"
    [ -z "$(ls -A "$work/cwd")" ] || fail "$*: wrote into the working folder: $(ls -A "$work/cwd")"
}

# Where the save lands, for each setting of the variables.
while IFS='|' read -r xdg home where; do
    rm -rf "$work/home/.local" "$work/xdg/$inside"
    if [ "$xdg" = unset ]; then vars=(-u XDG_DATA_HOME); else vars=(XDG_DATA_HOME="$xdg"); fi
    run "${vars[@]}" HOME="$home" 0
    [ -s "$where/$inside/SaveFile" ] || fail "XDG_DATA_HOME=$xdg HOME=$home: no save in $where/$inside: $out"
done <<LIST
$work/xdg|$work/home|$work/xdg
unset|$work/home|$work/home/.local/share
|$work/home|$work/home/.local/share
relative/data|$work/home|$work/home/.local/share
LIST

# No usable folder: exit 1, naming the folder tried.
for vars in "XDG_DATA_HOME=$work/a-file" "HOME=$work/a-file"; do
    # shellcheck disable=SC2086
    run -u XDG_DATA_HOME $vars 1
    grep -qF "$work/a-file/" <<<"$out" || fail "$vars: the message should name the folder: $out"
done
echo "ok"
