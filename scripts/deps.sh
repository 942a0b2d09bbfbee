#!/usr/bin/env bash
# Installs from Debian's packages whatever the build and the tests need and is not there yet.
set -euo pipefail
packages=(cmake g++ make qt6-base-dev libgl-dev libgtest-dev xvfb xdotool x11-utils imagemagick
          fonts-dejavu-core clang-14 libclang-rt-14-dev)
# The narrow DejaVu face stands in for the dialogs' classic one, whose layout it fits.
packages+=(fonts-dejavu-extra)
# The age format's cryptography; the reference `age` command for the interoperability tests and
# the benchmark beside it.
packages+=(libsodium-dev pkg-config age)
# A FAT image mounted through FUSE: a file system without unnamed files, for the save tests.
packages+=(dosfstools fusefat)
# lrelease compiles the Greek catalogue of Qt's own texts; the screenshots run under a window
# manager, which draws the title bars.
packages+=(qt6-l10n-tools openbox)
# Checks in the real window: the X11 selections as another program reads them, and the text
# view as a screen reader sees it through AT-SPI (a session bus, pyatspi).
packages+=(xclip dbus-x11 python3-pyatspi gir1.2-atspi-2.0)
# The Debian package and its check (scripts/package.sh): dpkg-shlibdeps for its dependencies,
# lintian, appstreamcli, desktop-file-validate, man and lexgrog, and python3-debian to read the
# copyright file.
packages+=(dpkg-dev lintian appstream desktop-file-utils man-db python3-debian)
# The screen reader's real-window case: a D-Bus session of its own and the accessibility bus.
packages+=(dbus-daemon at-spi2-core)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
