#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Quenfor developers
#
# Builds the program and starts it on an example problem. Without a display
# it runs the same problem's analyses through quenfor-cli instead.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh

problema=examples/marcas.pcm
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/src/app/quenfor "$problema"
fi
echo "No hay pantalla (DISPLAY no está definida): se muestra el análisis de $problema con quenfor-cli."
exec build/src/cli/quenfor-cli "$problema" classify steady matrix 2 prob 1 2 3 first-passage 1 2 3 mean-times
