#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Quenfor developers
#
# Checks that every C++ source is laid out as .clang-format says, without
# changing any file. Lists the files that are not and fails if there is one;
# `clang-format -i FILE` lays a file out.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

command -v clang-format >/dev/null || { echo "check-format: clang-format is missing (scripts/setup.sh installs it)" >&2; exit 1; }

mapfile -d '' ficheros < <(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
mal=()
for f in "${ficheros[@]}"; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || mal+=("$f")
done
if [ ${#mal[@]} -gt 0 ]; then
  echo "check-format: ${#mal[@]} of ${#ficheros[@]} files are not laid out as .clang-format says:" >&2
  printf '  %s\n' "${mal[@]}" >&2
  echo "check-format: see the changes with: clang-format FILE | diff FILE -" >&2
  exit 1
fi
echo "check-format: ${#ficheros[@]} files laid out as .clang-format says"
