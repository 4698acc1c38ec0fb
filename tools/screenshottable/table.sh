#!/usr/bin/env bash
# A table of headless pictures, one line "name sha256" each: every screen of
# the phone tour (the same walk as the screen-tour test), a frame of every
# level early and later in medium mode, one level a zone on a tablet, and a
# frame halfway through one replay a zone. Run it before and after a change
# that must not alter what the player sees, and compare the two tables:
#   tools/screenshottable/table.sh build > /tmp/before.txt
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
game="$build/halcyra"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs="${JOBS:-$(nproc)}"

# Each job: name, then the host's arguments; the pictures are name-FRAME.png.
jobfile="$work/jobs"
tour_shots="60 260 271 327 383 490 558 997 1200 1256 1314 1372 1390 1546 1602 1660 1688 1754 1989 2045 2103 2158"
{
  args=""
  for f in $tour_shots; do args+=" --screenshot $f:$work/tour-$f.png"; done
  echo "tour --device phone --script $here/phone-tour.txt$args"
  for zone in 1 2 3 4; do
    for level in $(seq 1 30); do
      echo "level-$zone.$level --device phone --start $zone.$level --mode medium --frames 151" \
        "--screenshot 20:$work/level-$zone.$level-20.png --screenshot 150:$work/level-$zone.$level-150.png"
    done
    echo "tablet-$zone.3 --device tablet --start $zone.3 --mode hard --frames 91 --screenshot 90:$work/tablet-$zone.3-90.png"
    replay="$root/content/replays/$zone.7.txt"
    frames=$(sed -n 's/^# frames //p' "$replay")
    half=$((frames / 2))
    echo "replay-$zone.7 --device phone --start $zone.7 --mode medium --script $replay --frames $((half + 1))" \
      "--screenshot $half:$work/replay-$zone.7-$half.png"
  done
} > "$jobfile"

run_one() {
  local name=$1; shift
  mkdir -p "$work/data-$name"
  "$game" --headless --seed 1 --data-dir "$work/data-$name" --resources "$build/resources" "$@" \
    > "$work/$name.log" 2>&1 || { echo "failed: $name (see its log)" >&2; cat "$work/$name.log" >&2; return 1; }
}
export -f run_one
export game build work
xargs -P "$jobs" -L 1 bash -c 'run_one "$@"' _ < "$jobfile"
(cd "$work" && sha256sum -- *.png | awk '{print $2, $1}' | sort -V)
