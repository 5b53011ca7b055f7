#!/usr/bin/env bash
# usage: bench/batch_vs_peers.sh BUILD_DIR
# A folder of corpus photos (N_PHOTOS of them, default 50, 12 MP JPEGs) converted as one
# batch, in the same run by `ovimg batch` and by the tools a user would otherwise reach for:
#   1. to PNG:  libvips (vips pngsave per file, with its own threads), GraphicsMagick and
#      ImageMagick (mogrify over the folder);
#   2. to JPEG at 25 % of the size, quality 90 for all: vipsthumbnail (shrink-on-load),
#      gm mogrify -resize 25%, ImageMagick mogrify -resize 25%.
# Prints wall seconds and peak resident memory of each, our time over each peer's, and the
# PNG bytes against ImageMagick's. Each tool writes into an empty folder of its own.
# env: N_PHOTOS=50 JOBS (our workers; default one per core) SKIP_PNG=1 (only the resize)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
ovimg=$build/bin/ovimg
N=${N_PHOTOS:-50}
IMM=mogrify; command -v mogrify-im6.q16 >/dev/null 2>&1 && IMM=$(command -v mogrify-im6.q16)
for tool in vips vipsthumbnail gm "$IMM"; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done
[[ -x $ovimg ]] || { echo "missing $ovimg (build the ovimg target)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/batch_vs_peers.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/in"
count=0
for f in "$here"/corpus/photos/*.jpg; do
  ((count < N)) || break
  ln -s "$f" "$work/in/"
  count=$((count + 1))
done
((count == N)) || { echo "only $count corpus photos: run N_PHOTOS=$N bench/make_corpus.sh" >&2; exit 2; }
jobs=()
[[ -n ${JOBS:-} ]] && jobs=(--jobs "$JOBS")

# name, output folder, command...: prints "name seconds peak-MB"
timed() {
  local name=$1 out=$2; shift 2
  rm -rf "$out"; mkdir -p "$out"
  sync
  /usr/bin/time -o "$out.time" -f '%e %M' "$@" >/dev/null 2>"$out.err" ||
    { echo "$name failed:" >&2; cat "$out.err" >&2; exit 1; }
  echo "$name $(cat "$out.time")" | awk '{ printf "%-22s %8.2f s %8.0f MB\n", $1, $2, $3 / 1024 }'
}
seconds() { cut -d' ' -f1 "$1.time"; }
ratio() { awk -v a="$(seconds "$1")" -v b="$(seconds "$2")" -v n="$3" 'BEGIN { printf "  ours / %-16s = %.3f\n", n, a / b }'; }
bytes() { du -sb --apparent-size "$1" | cut -f1; }

echo "$N photos of 12 MP, $(nproc) cores"
if [[ -z ${SKIP_PNG:-} ]]; then
  echo "== to PNG"
  timed ovimg "$work/ours" "$ovimg" batch --to png --no-log "${jobs[@]}" --dest "$work/ours" "$work/in"
  timed vips "$work/vips" sh -c 'for f in "$0"/*.jpg; do b=${f##*/}; vips pngsave "$f" "$1/${b%.jpg}.png" || exit 1; done' "$work/in" "$work/vips"
  timed gm "$work/gm" sh -c 'cd "$0" && exec gm mogrify -output-directory "$1" -format png "*.jpg"' "$work/in" "$work/gm"
  timed imagemagick "$work/im" "$IMM" -path "$work/im" -format png "$work"/in/*.jpg
  for peer in vips gm im; do ratio "$work/ours" "$work/$peer" "$peer"; done
  awk -v a="$(bytes "$work/ours")" -v b="$(bytes "$work/im")" -v v="$(bytes "$work/vips")" 'BEGIN {
    printf "  PNG bytes: ours %.1f MB, ImageMagick %.1f MB (ours / theirs = %.3f), vips %.1f MB\n",
           a / 1e6, b / 1e6, a / b, v / 1e6 }'
  rm -rf "$work/ours" "$work/vips" "$work/gm" "$work/im"
fi

echo "== to JPEG at 25 %, quality 90"
timed ovimg "$work/ours" "$ovimg" batch --to jpg --percent 25 --quality 90 --no-log "${jobs[@]}" --dest "$work/ours" "$work/in"
timed vipsthumbnail "$work/vips" sh -c 'vipsthumbnail --size 1000x1000 -o "$0/%s.jpg[Q=90]" "$1"/*.jpg' "$work/vips" "$work/in"
timed gm "$work/gm" sh -c 'cd "$0" && exec gm mogrify -output-directory "$1" -format jpg -resize 25% -quality 90 "*.jpg"' "$work/in" "$work/gm"
timed imagemagick "$work/im" "$IMM" -path "$work/im" -format jpg -resize 25% -quality 90 "$work"/in/*.jpg
for peer in vips gm im; do ratio "$work/ours" "$work/$peer" "$peer"; done
first=$(ls "$work/ours" | head -n 1)
echo "  first output: ours $("$ovimg" info "$work/ours/$first" | cut -d, -f3), vipsthumbnail $("$ovimg" info "$work/vips/$first" | cut -d, -f3)"
