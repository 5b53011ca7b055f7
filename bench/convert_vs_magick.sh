#!/usr/bin/env bash
# usage: bench/convert_vs_magick.sh BUILD_DIR
# Whole-process time of `ovimg convert big.jpg out.png` against ImageMagick's
# `convert big.jpg out2.png` (its defaults) on the corpus's 24 MP JPEG, then both file sizes.
#
# The two commands run in turn (ours, ImageMagick, ours, ...) after one warm-up each, so a
# drift in the machine's speed hits both; the medians and the median of the pair-by-pair
# ratios are printed. Each run writes a new file: saving over an existing one makes ovimg
# sync it to disk first, which is not the conversion being measured.
#
# env: RUNS=5 (timed pairs). TIMER='CMD' hands the timing to an external tool instead, run as
#      CMD --vs 'IMAGEMAGICK' -- OURS (each side as sh -c 'rm -f OUT; exec ...').
# Needs: ImageMagick (convert) and the corpus of make_corpus.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
ovimg=$build/bin/ovimg
RUNS=${RUNS:-5}
# ImageMagick 6 by Debian's real binary name when present (not a "convert" wrapper in PATH).
IMC=convert; command -v convert-im6.q16 >/dev/null 2>&1 && IMC=$(command -v convert-im6.q16)
command -v "$IMC" >/dev/null || { echo "ImageMagick convert not found" >&2; exit 2; }
[[ -x $ovimg ]] || { echo "missing $ovimg (build the ovimg target)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/convert_vs_magick.XXXXXX")
trap 'rm -rf "$work"' EXIT

big=$here/corpus/big/photo_6000x4000.jpg
if [[ ! -s $big ]]; then
  # No 24 MP corpus photo: a 12 MP one scaled up, saved as the corpus saves its photos.
  src=$here/corpus/photos/p001.jpg
  [[ -s $src ]] || { echo "no corpus photo: run bench/make_corpus.sh" >&2; exit 2; }
  big=$work/big.jpg
  "$IMC" "$src" -filter Triangle -resize '6000x4000!' -strip -sampling-factor 2x2 -quality 90 "$big"
fi

ours_out=$work/out.png
peer_out=$work/out2.png
ours=("$ovimg" convert "$big" "$ours_out")
peer=("$IMC" "$big" "$peer_out")

# Wall seconds of one run of "$@" with output thrown away; $out is removed first, untimed.
run_once() {
  local out=$1; shift
  rm -f "$out"
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "ours: ${ours[*]}"
echo "peer: ${peer[*]}"
if [[ -n ${TIMER:-} ]]; then
  # shellcheck disable=SC2086,SC2016  # TIMER is a command line; $0/$@ are the inner sh's
  $TIMER --vs "sh -c 'rm -f \"\$0\"; exec \"\$@\"' ${peer_out@Q} ${peer[*]@Q}" -- \
    sh -c 'rm -f "$0"; exec "$@"' "$ours_out" "${ours[@]}"
else
  run_once "$ours_out" "${ours[@]}" >/dev/null
  run_once "$peer_out" "${peer[@]}" >/dev/null
  a_times=() b_times=() ratios=()
  for ((i = 0; i < RUNS; i++)); do
    a=$(run_once "$ours_out" "${ours[@]}")
    b=$(run_once "$peer_out" "${peer[@]}")
    a_times+=("$a") b_times+=("$b")
    ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", a / b }')")
  done
  a_med=$(printf '%s\n' "${a_times[@]}" | median)
  b_med=$(printf '%s\n' "${b_times[@]}" | median)
  r_med=$(printf '%s\n' "${ratios[@]}" | median)
  awk -v a="$a_med" -v b="$b_med" -v r="$r_med" -v n="$RUNS" 'BEGIN {
    printf "median of %d: ovimg convert %.2f s, ImageMagick convert %.2f s\n", n, a / 1e6, b / 1e6
    printf "convert to png time ours / ImageMagick = %.2f (median of pair ratios)\n", r }'
fi

[[ -s $ours_out && -s $peer_out ]] || { echo "an output file is missing" >&2; exit 1; }
a_size=$(stat -c %s "$ours_out")
b_size=$(stat -c %s "$peer_out")
echo "png size: ours $a_size bytes, ImageMagick $b_size bytes"
awk -v a="$a_size" -v b="$b_size" 'BEGIN { printf "convert to png size ours / ImageMagick = %.3f\n", a / b }'
