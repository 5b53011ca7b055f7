#!/usr/bin/env bash
# Runs a program on a private X server (1280 x 800, 24-bit); 77 = skipped when there is none.
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: skipped"; exit 77; }
exec xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" "$@"
