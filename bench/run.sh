#!/usr/bin/env bash
# usage: bench/run.sh BUILD_DIR
# Makes the corpus if needed (N_PHOTOS=20 by default here), then runs every benchmark
# program with the corpus folder as its argument. Each prints its own ratios. Last, where
# ImageMagick is installed, convert_vs_magick.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
N_PHOTOS=${N_PHOTOS:-20} "$here/make_corpus.sh"
"$here/make_browse_folders.sh"
for b in "$build"/bin/*_bench; do
  echo "== $(basename "$b")"
  "$b" "$here/corpus"
done
# Whole-program conversion against ImageMagick, where a real ImageMagick is installed.
if [[ -x $build/bin/ovimg ]] && convert -version 2>/dev/null | grep -q ImageMagick; then
  echo "== convert_vs_magick"
  "$here/convert_vs_magick.sh" "$build" || echo "convert_vs_magick failed" >&2
fi
