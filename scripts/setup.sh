#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Quenfor developers
#
# Installs what the build needs (only what is missing), then configures and
# builds into build/. Run by start.sh and test.sh; safe to run again.
# With --packages it only installs.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

fail() { echo "quenfor setup: $*" >&2; exit 1; }

PACKAGES=(cmake make g++ clang libclang-rt-14-dev clang-format pkg-config qt6-base-dev libgtest-dev libgmock-dev
          libbenchmark-dev poppler-utils desktop-file-utils shared-mime-info
          xvfb xauth fonts-dejavu-core dpkg-dev xdg-utils libfile-mimeinfo-perl locales
          qt6-translations-l10n libqt6svg6 libeigen3-dev libgraphviz-dev qt6-svg-dev libgmp-dev libflint-dev
          libcalcium-dev libflint-arb-dev libpng-dev)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "quenfor setup: installing ${missing[*]}"
  [ "$(id -u)" -eq 0 ] || fail "installing packages needs root: run as root or install: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || fail "apt-get update failed"
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null \
    || fail "apt-get install ${missing[*]} failed"
fi
[ "${1:-}" = --packages ] && exit 0

if [ ! -f build/CMakeCache.txt ]; then
  cmake --preset default >/dev/null || fail "cmake configure failed"
fi
cmake --build build -j"$(nproc)" || fail "build failed"
