#!/usr/bin/env bash
# Installs a build into a temporary prefix, validates the desktop entry and the metainfo there,
# builds the Debian package, lists it and has lintian judge it: no error, no warning, no missing
# hardening. Checks that the package, --version and the man page agree with the program.
# Usage: scripts/package-check.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "package check: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix"
desktop-file-validate "$prefix"/share/applications/*.desktop
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml
for size in 16 22 24 32 48 64 128 256; do
  file "$prefix"/share/icons/hicolor/${size}x${size}/apps/*.png | grep -q "PNG image data, $size x $size" ||
    fail "missing or wrong ${size} pixel icon"
done

(cd "$build" && cpack -G DEB)
deb=$(ls -t "$build"/zevazerazu_*.deb | head -n 1)
dpkg-deb --info "$deb"
dpkg-deb -c "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6svg6 qt6-translations-l10n; do
  grep -q "$needed" <<<"$depends" || fail "the package does not depend on $needed"
done

# Debian's judgement, information included, so that the hardening tags show.
report=$(lintian -I --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' || true)
echo "$report"
if grep -qE '^[EW]: ' <<<"$report"; then fail "lintian reports errors or warnings"; fi
# "no fortify functions" is lintian's guess from the calls it sees (it says itself that it has false
# positives); that the sources were built with fortify is checked on the build's own flags.
if grep -v 'hardening-no-fortify-functions' <<<"$report" | grep -q 'hardening-'; then
  fail "the programs lack hardening"
fi
if [ -f "$build/compile_commands.json" ] && ! grep -q 'D_FORTIFY_SOURCE=[23]' "$build/compile_commands.json"; then
  fail "the programs are not built with fortify"
fi

# One version everywhere: the package and the program (the About box shows the same constant).
cli="$build/bin/zevazerazu-cli"
package_version=$(dpkg-deb -f "$deb" Version)
program_version=$("$cli" --version | awk '{print $2}')
[ "$package_version" = "$program_version" ] ||
  fail "the package is version $package_version, the program $program_version"

# The man page names every command that --help lists, in bold as the others.
manual=$(gzip -dc "$prefix"/share/man/man1/zevazerazu-cli.1.gz)
for command in $("$cli" --help | sed -n 's/^  \([a-z][a-z]*\) .*/\1/p' | sort -u); do
  grep -q "^\\\\fB$command" <<<"$manual" || fail "zevazerazu-cli(1) does not name the command $command"
done
echo "package check: passed"
