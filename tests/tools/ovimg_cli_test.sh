#!/usr/bin/env bash
# ovimg on the command line: info over the samples, conversions, and clean failures that
# leave no output file behind.
set -uo pipefail
ovimg=$1 samples=$2
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
fails=0
check() { # description, then a command that must succeed
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; fails=$((fails + 1)); fi
}

check "info describes every sample" bash -c "'$ovimg' info '$samples'/* > '$work/info.txt'"
check "one line per sample page" bash -c "[[ \$(wc -l < '$work/info.txt') -ge \$(ls '$samples' | wc -l) ]]"

first=$(ls "$samples"/*.png | head -n 1)
check "convert png to bmp" "$ovimg" convert "$first" "$work/a.bmp"
check "converted file reads back" bash -c "'$ovimg' info '$work/a.bmp' | grep -q 'Windows Bitmap (BMP)'"
check "convert with --format and quality" "$ovimg" convert "$first" "$work/b.out" --format jpg --quality 80
check "format by content, not name" bash -c "'$ovimg' info '$work/b.out' | grep -q 'JPEG-JFIF'"

printf 'not an image at all' > "$work/garbage.png"
check "lossless JPEG XL" "$ovimg" convert "$first" "$work/l.jxl" --lossless
check "lossless is named" bash -c "'$ovimg' info '$work/l.jxl' | grep -q 'JPEG XL, Lossless'"
check "lossless needs a format that has it" bash -c "! '$ovimg' convert '$first' '$work/l.bmp' --lossless 2>/dev/null"
check "help lists the formats of today" bash -c "'$ovimg' --help | grep -q '^  HEIF (heic heif)'"
check "garbage input fails" bash -c "! '$ovimg' convert '$work/garbage.png' '$work/c.png' 2> '$work/err.txt'"
check "garbage input names the problem" grep -q "Invalid File Header" "$work/err.txt"
check "no output after a failed load" test ! -e "$work/c.png"
check "missing input fails" bash -c "! '$ovimg' convert '$work/none.png' '$work/d.png' 2>/dev/null"
check "unknown option fails" bash -c "! '$ovimg' convert '$first' '$work/e.png' --bogus 2>/dev/null"
check "bad quality fails" bash -c "! '$ovimg' convert '$first' '$work/e.jpg' --quality 101 2>/dev/null"
check "no output after bad arguments" test ! -e "$work/e.png" -a ! -e "$work/e.jpg"
check "unknown output format fails" bash -c "! '$ovimg' convert '$first' '$work/f.xyz' 2>/dev/null"
mkdir "$work/ro"; cp "$work/a.bmp" "$work/ro/keep.bmp"; before=$(md5sum < "$work/ro/keep.bmp")
check "unwritable depth fails" bash -c "! '$ovimg' convert '$first' '$work/ro/keep.bmp' --format gif --tiff-compression lzw 2>/dev/null"
check "failed save leaves the old file" bash -c "[[ \$(md5sum < '$work/ro/keep.bmp') == '$before' ]]"
check "no temporary files left" bash -c "[[ -z \$(ls -A '$work/ro' | grep -v '^keep.bmp$') ]]"
check "info on garbage fails" bash -c "! '$ovimg' info '$work/garbage.png' 2>/dev/null"

# batch: exit codes, lists of files, several folders, and a clean stop on SIGTERM.
mkdir -p "$work/b1" "$work/b2"
cp "$samples"/chart-8bit.png "$samples"/meadow.jpg "$work/b1/"
cp "$samples"/chart.gif "$work/b2/"
check "batch of a folder" "$ovimg" batch --to bmp --dest "$work/o1" --log "$work/o1.log" "$work/b1"
check "batch wrote each file" test -f "$work/o1/chart-8bit.bmp" -a -f "$work/o1/meadow.bmp"
check "batch log names the folder first" bash -c "head -n 1 '$work/o1.log' | grep -qx '$work/b1'"
printf '%s\0%s\0' "$work/b1/meadow.jpg" "$work/b2/chart.gif" > "$work/list"
check "batch from a NUL list over two folders" "$ovimg" batch --to png --dest "$work/o2" --files-from "$work/list" --null --log "$work/o2.log"
check "two folders: the log starts at their common folder" bash -c "head -n 1 '$work/o2.log' | grep -qx '$work' && grep -qx 'b2/chart.gif load success' '$work/o2.log'"
cp "$work/garbage.png" "$work/b1/"
"$ovimg" batch --gray --dest "$work/o3" --no-log "$work/b1" 2>/dev/null; rc=$?
check "a failed file gives exit 1" test $rc -eq 1
"$ovimg" batch --dest "$work/o4" "$work/b1" 2>/dev/null; rc=$?
check "no operation gives exit 2" test $rc -eq 2
"$ovimg" batch --gray --dest "$work/garbage.png/sub" "$work/b2" 2>/dev/null; rc=$?
check "an unusable destination gives exit 2" test $rc -eq 2
"$ovimg" batch --gray --dest "$work/b2" "$work/b2" 2>/dev/null; rc=$?
check "the source folder as destination gives exit 2" test $rc -eq 2
mkdir "$work/many"
for i in $(seq 1 40); do cp "$samples/meadow.jpg" "$work/many/m$i.jpg"; done
"$ovimg" batch --to png --percent 400 --jobs 1 --dest "$work/o5" --log "$work/o5.log" "$work/many" 2>/dev/null &
pid=$!
for _ in $(seq 1 200); do [[ -n $(ls "$work/o5" 2>/dev/null) ]] && break; sleep 0.05; done
kill -TERM $pid; wait $pid; rc=$?
check "SIGTERM gives exit 143" test $rc -eq 143
check "the log of a stopped run says so" grep -q "^Aborted: " "$work/o5.log"
check "a stopped run leaves only whole pictures" bash -c "[[ -z \$(ls -A '$work/o5' | grep -v '\.png$') ]] && [[ \$(ls '$work/o5' | wc -l) -lt 40 ]]"
for f in "$work"/o5/*.png; do check "$(basename "$f") reads back" "$ovimg" info "$f" >/dev/null; done

echo "$fails failed"
[[ $fails -eq 0 ]]
