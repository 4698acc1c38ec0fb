#!/usr/bin/env bash
# Start to first frame and resident memory during a level, on the real game.
#
#   bench/game_startup_memory.sh [BUILD_DIR] [LEVEL...]
#
# BUILD_DIR is a Release build (default build-rel). Start to first frame: the
# median wall time of `halcyra --headless --frames 1` over 21 runs, against an
# SDL program that only opens the same software target and presents one frame
# (built here from a few lines of C). Goal: <= 150 ms. Resident memory: the
# peak RSS of 10 s of each LEVEL (default: the first of every zone and the
# level of the largest part file) at tablet-hd (2048x1536), headless, with a
# path drawn across it. Goal: <= 120 MB.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-rel}" && pwd)
shift || true
game="$build/halcyra"
[[ -x "$game" ]] || { echo "no $game: build a Release tree first" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

median_ms() {  # command... : median wall time of 21 runs, in ms
  local times=()
  for _ in $(seq 21); do
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 11p | awk '{printf "%.1f", $1 / 1000}'
}

cat >"$scratch/empty.c" <<'C'
#include <SDL.h>
int main(void) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  SDL_Quit();
  return 0;
}
C
cc -O2 "$scratch/empty.c" -o "$scratch/empty" $(pkg-config --cflags --libs sdl2)

echo "start to first frame (median of 21 runs):"
echo "  halcyra --headless --frames 1:  $(median_ms "$game" --headless --frames 1 --data-dir "$scratch/data") ms"
echo "  empty SDL program:              $(median_ms "$scratch/empty") ms"

levels=("$@")
if [[ ${#levels[@]} -eq 0 ]]; then
  for zone in "$build"/resources/Adventures/*/; do levels+=("$(basename "$zone").1"); done
  largest=$(find "$build/resources/Adventures" -name '*.xml' -printf '%s %p\n' | sort -n | tail -1 | awk '{print $2}')
  zone=$(basename "$(dirname "$largest")")
  level=$(basename "$largest" | cut -d. -f1)
  levels+=("$zone.$level")
fi
# A drag across the level from frame 40, again at frame 300.
{
  for start in 40 300; do
    echo "$start down 200 768"
    for i in $(seq 1 20); do echo "$((start + 2 * i)) move $((200 + 80 * i)) $((768 + (i % 5) * 60))"; done
    echo "$((start + 42)) up 1800 768"
  done
} >"$scratch/path.txt"
echo "resident memory at tablet-hd (2048x1536), peak over 600 frames:"
for level in "${levels[@]}"; do
  rm -rf "$scratch/data"
  /usr/bin/time -f '%M' -o "$scratch/rss" "$game" --headless --device tablet-hd --start "$level" --frames 600 \
    --data-dir "$scratch/data" --script "$scratch/path.txt" >/dev/null 2>&1
  kb=$(tail -1 "$scratch/rss")
  echo "  level $level: $((kb / 1024)) MB"
done
