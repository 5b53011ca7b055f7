#!/usr/bin/env bash
# make_browse_folders.sh - the folders browse_bench opens, under ./corpus/ (run make_corpus.sh
# first):
#
#   corpus/browse10k/img00001.jpg .. img10000.jpg   10,000 small JPEG pictures
#   corpus/browse24/photo1.jpg .. photo8.jpg        eight 24 MP JPEG photos
#
# The entries are hard links to one file each, so the folders cost no space: listing,
# sorting and watching them costs what 10,000 separate files cost, and every picture is
# still decoded in full when it is shown.
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
C="$HERE/corpus"
SMALL="$HERE/../data/samples/meadow.jpg"

mkdir -p "$C/browse10k" "$C/browse24"
if [[ ! -e $C/browse10k/img10000.jpg ]]; then
  cp "$SMALL" "$C/browse10k/img00001.jpg"
  for i in $(seq 2 10000); do
    ln -f "$C/browse10k/img00001.jpg" "$(printf '%s/browse10k/img%05d.jpg' "$C" "$i")"
  done
fi
for i in $(seq 1 8); do
  [[ -e $C/browse24/photo$i.jpg ]] || ln -f "$C/big/photo_6000x4000.jpg" "$C/browse24/photo$i.jpg"
done
