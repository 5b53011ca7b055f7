#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR, prefix /usr) and checks what a user and
# a desktop get: the files in their places, the entry and AppStream data valid, every icon
# size, the MIME type of a DCX file, the engine usable through pkg-config, and the installed
# programs running from there alone: the source and build trees are hidden from them when the
# machine allows it (as root, in a mount namespace of their own).
#
# usage: install_test.sh BUILD_DIR SOURCE_DIR      (77 = skipped: a validator is missing)
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
for tool in desktop-file-validate appstreamcli update-mime-database xdg-mime gio pkg-config; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done

stage=$(mktemp -d "${TMPDIR:-/tmp}/ov-install.XXXXXX")
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
usr=$stage/usr
fail() { echo "install_test: $*" >&2; exit 1; }

# The files in their places.
libdir=$(cd "$usr" && dirname "$(find . -name 'libovengine.so.3' | head -1)")
[[ -n $libdir && $libdir != . ]] || fail "libovengine.so.3 not installed"
for f in bin/orvixview bin/ovimg \
         "$libdir"/libovengine.so "$libdir"/libovengine.so.3 \
         "$libdir"/librasterfx32.so.1 "$libdir"/libthumbkit.so.1 \
         "$libdir"/pkgconfig/ovengine.pc "$libdir"/pkgconfig/rasterfx32.pc \
         "$libdir"/pkgconfig/thumbkit.pc \
         include/ovengine/ovengine.h include/rasterfx32 include/thumbkit \
         share/orvixview/help/index.html share/orvixview/samples/meadow.jpg \
         share/applications/orvixview.desktop share/metainfo/example.vorn.orvixview.metainfo.xml \
         share/mime/packages/orvixview.xml share/man/man1/orvixview.1 share/man/man1/ovimg.1 \
         share/icons/hicolor/scalable/apps/orvixview.svg; do
  [[ -e $usr/$f ]] || fail "missing $f"
done
[[ -f $stage/etc/orvixview/HKEY_LOCAL_MACHINE.reg ]] || fail "missing /etc/orvixview"
for size in 16 24 32 48 64 128 256; do
  [[ -f $usr/share/icons/hicolor/${size}x${size}/apps/orvixview.png ]] || fail "no ${size}px icon"
done

# The desktop's validators.
desktop-file-validate "$usr/share/applications/orvixview.desktop"
appstreamcli validate --no-net --pedantic "$usr/share/metainfo/example.vorn.orvixview.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net "$usr/share/metainfo/example.vorn.orvixview.metainfo.xml"

# A DCX file is ours once the MIME database knows the installed types, and the entry says so.
xdg=$stage/xdg
mkdir -p "$xdg/mime/packages"
cp "$usr/share/mime/packages/orvixview.xml" "$xdg/mime/packages/"
update-mime-database "$xdg/mime"
printf '\xb1\x68\xde\x3a\x08\x00\x00\x00' >"$stage/pages.dcx"
# As a GNOME desktop asks: through GIO's MIME database (without a desktop xdg-mime would ask
# `file`, which knows DCX by itself and would prove nothing about the installed types).
type=$(XDG_CURRENT_DESKTOP=GNOME XDG_DATA_HOME=$xdg XDG_DATA_DIRS=$xdg:/usr/share \
       xdg-mime query filetype "$stage/pages.dcx")
[[ $type == image/x-dcx ]] || fail "a DCX file is '$type'"
grep -q '^MimeType=.*image/x-dcx;' "$usr/share/applications/orvixview.desktop" ||
  fail "the entry does not offer image/x-dcx"

# Another program builds against the installed engine through pkg-config.
cat >"$stage/uses_engine.c" <<'C'
#include <ovengine/ovengine.h>
int main(void) { return IG_image_is_valid(0) ? 1 : 0; }
C
flags=$(PKG_CONFIG_PATH=$usr/$libdir/pkgconfig \
        pkg-config --cflags --libs ovengine)
cc "$stage/uses_engine.c" -o "$stage/uses_engine" $flags -Wl,-rpath,"$usr/$libdir"
"$stage/uses_engine"

# The installed programs, from their own place only.
sample=$usr/share/orvixview/samples/meadow.jpg
run_installed() {
  if [[ $(id -u) -eq 0 ]] && command -v unshare >/dev/null &&
     unshare -m true 2>/dev/null; then
    # Empty folders over the trees the build came from: nothing can be found there.
    unshare -m bash -c 'mount -t tmpfs none "$1" && { [[ $2 == "$1"/* ]] || mount -t tmpfs none "$2"; } && shift 2 && exec "$@"' \
      hide "$source" "$build" "$@"
  else
    "$@"
  fi
}
info=$(run_installed "$usr/bin/ovimg" info "$sample")
grep -q 'JPEG' <<<"$info" || fail "ovimg info: $info"
version=$(run_installed "$usr/bin/ovimg" --version)
[[ $version == "ovimg "* ]] || fail "ovimg --version: $version"
version=$(run_installed "$usr/bin/orvixview" --version)
grep -qx "data: $usr/share/orvixview" <<<"$version" || fail "orvixview --version: $version"
home=$stage/home
mkdir -p "$home"
chmod 700 "$home"
frame=$(run_installed env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=offscreen \
        ORVIX_FIRST_FRAME_SINCE=0 "$usr/bin/orvixview" "$sample")
grep -q '^first frame' <<<"$frame" || fail "orvixview did not paint: $frame"
echo "installed and ran from $usr"
