#!/usr/bin/env bash
# Packs the build as a Debian package and reads it back: its control data (the dependencies
# computed from the shared libraries) and its files. With ORVIX_SYSTEM_PACKAGE_TEST=1 as root
# (the CI machine) it also installs the package into the system, runs both programs from
# there, removes it again and checks that none of its files is left.
#
# usage: deb_test.sh BUILD_DIR      (77 = skipped: no packaging tools)
set -euo pipefail
build=$(cd "$1" && pwd)
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
out=$(mktemp -d "${TMPDIR:-/tmp}/ov-deb.XXXXXX")
trap 'rm -rf "$out"' EXIT
fail() { echo "deb_test: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; fail "cpack failed"; }
deb=$(find "$out" -maxdepth 1 -name 'orvixview_*_amd64.deb' | head -1)
[[ -n $deb ]] || fail "no orvixview_<version>_amd64.deb in $(ls "$out")"

info=$(dpkg-deb --info "$deb")
grep -q '^ Package: orvixview$' <<<"$info" || fail "no package name"
grep -q '^ Depends: .*libqt6widgets6' <<<"$info" || fail "no Qt in Depends: $info"
grep -q '^ Section: graphics$' <<<"$info" || fail "no section"
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/bin/orvixview ./usr/bin/ovimg ./usr/share/applications/orvixview.desktop \
         ./usr/share/metainfo/example.vorn.orvixview.metainfo.xml ./usr/share/mime/packages/orvixview.xml \
         ./usr/share/icons/hicolor/256x256/apps/orvixview.png ./usr/share/man/man1/orvixview.1 \
         ./usr/share/orvixview/help/index.html ./etc/orvixview/HKEY_LOCAL_MACHINE.reg \
         /libovengine.so.3 /pkgconfig/ovengine.pc ./usr/include/ovengine/ovengine.h; do
  grep -qF -- "$f" <<<"$contents" || fail "the package lacks $f"
done

if [[ ${ORVIX_SYSTEM_PACKAGE_TEST:-} == 1 && $(id -u) -eq 0 ]]; then
  dpkg -i "$deb" >/dev/null
  files=$(dpkg -L orvixview)
  orvixview --version | grep -q '^data: /usr/share/orvixview$' || fail "installed orvixview --version"
  ovimg --version | grep -q '^ovimg ' || fail "installed ovimg --version"
  dpkg -r orvixview >/dev/null
  while read -r f; do
    [[ -d $f ]] && continue  # folders shared with other packages stay
    [[ ! -e $f ]] || fail "left behind: $f"
  done <<<"$files"
  dpkg -P orvixview >/dev/null  # the package database forgets it too (its postrm stays until then)
  echo "installed into the system, ran and removed"
fi
echo "packed $(basename "$deb")"
