#!/usr/bin/env bash
# Builds the Debian package, lists it, unpacks it into a scratch root and runs the program from
# there: it must tell its version, depend on the libraries it links, and draw a page.
set -euo pipefail
project=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$project/run.sh" --package
version=$(sed -n 's/^project(pagedit VERSION \([0-9.]*\).*/\1/p' "$project/CMakeLists.txt")
package="$project/build/pagedit_${version}_amd64.deb"
dpkg-deb --info "$package" >/dev/null
contents=$(dpkg-deb --contents "$package")
for file in usr/bin/pagedit usr/share/pagedit/wk2.bmp usr/share/applications/pagedit.desktop \
            usr/share/mime/packages/pagedit.xml usr/share/thumbnailers/pagedit.thumbnailer \
            usr/share/doc/pagedit/copyright usr/share/man/man1/pagedit.1; do
  grep -q " \./$file\$" <<<"$contents" || { echo "package: $file missing"; exit 1; }
done
depends=$(dpkg-deb --field "$package" Depends)
for library in libsdl2 libpng; do
  grep -q "$library" <<<"$depends" || { echo "package: no dependency on $library ($depends)"; exit 1; }
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root"
"$root/usr/bin/pagedit" --version | head -1 | grep -qx "pagedit $version" || { echo "package: wrong --version"; exit 1; }
# A page of one run, drawn from the unpacked tree.
printf '\x07\x00\x0c\x00\x63\x00\x14\x00\x0a\x00' > "$root/page.vrn"
"$root/usr/bin/pagedit" --render "$root/page.vrn"
test -s "$root/page.png" || { echo "package: --render drew nothing"; exit 1; }
echo "package: $package"
