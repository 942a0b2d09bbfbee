#!/usr/bin/env bash
# Builds the Debian package with cpack -G DEB and checks it as a packager would
# (scripts/check_package.py: lintian, appstreamcli, desktop-file-validate, the manual pages, the
# copyright file and the changelog).
#
#   bash scripts/package.sh              installs what is missing, builds the two programs in
#                                        build/, packs build/kestrove_VERSION_ARCH.deb, checks it
#   bash scripts/package.sh --check DIR  what ctest runs after a build: packs what the build
#                                        folder DIR holds into DIR/package-check/ without building
#                                        anything, and checks it; exit 77 when a tool is missing
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

check_only=false
if [ "${1:-}" = --check ]; then
  check_only=true
  build="$(cd "${2:?usage: package.sh --check BUILD_DIR}" && pwd)"
  out="$build/package-check"
else
  build="$root/build"
  out="$build"
  bash "$root/scripts/deps.sh"
  [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build" -j"$(nproc)" --target kestrove kestrove-crypt kestrove-docs
fi

for tool in cpack dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: not installed: $tool (scripts/deps.sh installs it)"
    exit 77
  fi
done
for built in kestrove kestrove-crypt packaging/out/kestrove.1.gz packaging/out/changelog.gz; do
  [ -e "$build/$built" ] || { echo "FAIL: $build/$built is not built" >&2; exit 1; }
done

# With a Makefile build, cpack first runs its "preinstall" target, which builds every target of
# the project (the tests and benchmarks too: minutes). The install rules do not depend on the
# generator, and a Ninja build has no such step: naming it here packs what is already built.
rm -rf "$out/_CPack_Packages"
# The check's folder holds one package, this one (the fault test of tests/package/ takes it).
if $check_only; then rm -f "$out"/kestrove_*.deb; fi
deb="$(cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" -D CPACK_CMAKE_GENERATOR=Ninja |
       sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p')"
[ -f "$deb" ] || { echo "FAIL: cpack made no package" >&2; exit 1; }
echo "packed $deb"
exec /usr/bin/python3 "$root/scripts/check_package.py" "$deb"
