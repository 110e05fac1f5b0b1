#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Quenfor developers
#
# Checks of examples/ through the built quenfor-cli:
#   comprobar-ejemplos.sh formato   EXAMPLES                  the files' bytes
#   comprobar-ejemplos.sh validas   EXAMPLES QUENFOR_CLI      every file solves
#   comprobar-ejemplos.sh informes  EXAMPLES QUENFOR_CLI      the listings of README.md
#   comprobar-ejemplos.sh generador EXAMPLES GENERATOR        the committed files are the generator's
set -euo pipefail

modo=$1
ejemplos=$2
fallos=0
falla() { echo "FAIL: $*" >&2; fallos=$((fallos + 1)); }

shopt -s nullglob
ficheros=("$ejemplos"/*.pcm)
[ ${#ficheros[@]} -gt 0 ] || { echo "FAIL: no .pcm files in $ejemplos" >&2; exit 1; }

case $modo in
formato)
  # The writer's layout, so that a file saved again by the program comes out
  # byte for byte the same: n without sign or leading zero, then n rows of n
  # non-empty fields, CR LF after every line and nowhere else.
  for f in "${ficheros[@]}"; do
    nombre=$(basename "$f")
    LC_ALL=C awk -v nombre="$nombre" '
      BEGIN { RS = "\n"; mal = ""; nombres = 0 }
      {
        if (substr($0, length($0)) != "\r") { mal = "line " NR " does not end with CR LF"; exit }
        linea = substr($0, 1, length($0) - 1)
        if (index(linea, "\r")) { mal = "line " NR " holds a CR"; exit }
        if (NR == 1) {
          if (linea !~ /^[1-9][0-9]*$/ || linea + 0 > 100) { mal = "line 1 is not a number of states from 1 to 100"; exit }
          n = linea + 0
          next
        }
        # The states names, when they are not e1 … en, on one last line.
        if (NR == n + 2 && linea ~ /^#nombres\t/ && split(linea, c, "\t") == n + 1) { nombres = 1; next }
        if (NR > n + 1) { mal = "more than " n + 1 " lines"; exit }
        campos = split(linea, c, "\t")
        if (campos != n) { mal = "line " NR " has " campos " fields, not " n; exit }
        for (k = 1; k <= campos; k++)
          if (c[k] == "") { mal = "line " NR " has an empty field"; exit }
      }
      END {
        if (mal == "" && NR != n + 1 + nombres) mal = "has " NR " lines, not " n + 1
        if (mal != "") { print nombre ": " mal > "/dev/stderr"; exit 1 }
      }' "$f" || falla "$nombre is not laid out as the program writes problems"
    # A last line without its line end is invisible to awk's records.
    [ "$(tail -c 2 "$f" | od -An -tx1 | tr -d ' \n')" = 0d0a ] || falla "$nombre does not end with CR LF"
  done
  ;;

validas)
  # Every row must pass the row-sum validation exactly as the program reads
  # the cells, or the example is useless; the benchmarks also need the two
  # 100-state chains irreducible (steady state, expected times).
  cli=$3
  for f in "${ficheros[@]}"; do
    nombre=$(basename "$f")
    if ! salida=$("$cli" --separator . "$f" classify 2>&1); then
      falla "$nombre: quenfor-cli classify failed: $salida"
      continue
    fi
    case $nombre in
    densa100.pcm | dispersa100.pcm)
      [ "$(tail -n 1 <<<"$salida")" = "Cadena de Markov irreductible" ] || falla "$nombre is not irreducible"
      estados=$(sed -n 2p <<<"$salida" | tr '\t' '\n' | grep -c '^e')
      [ "$estados" = 100 ] || falla "$nombre has $estados states, not 100"
      ;;
    esac
  done
  ;;

informes)
  # Each "$ quenfor-cli ARGS" line inside a fenced block of README.md is run
  # in the examples folder; the lines after it, up to the fence, are the
  # expected output (standard output and error together). Runs of blanks
  # and TABs count as one blank, so an editor's tab settings do not matter.
  cli=$3
  readme=$ejemplos/README.md
  [ -f "$readme" ] || { echo "FAIL: $readme is missing" >&2; exit 1; }
  normalizar() { sed -e 's/[[:blank:]]\{1,\}/ /g' -e 's/ $//'; }
  casos=0
  comprobar() {
    local esperado obtenido
    esperado=$(printf '%s' "$1" | normalizar)
    read -ra argumentos <<<"$2"
    obtenido=$(cd "$ejemplos" && "$cli" "${argumentos[@]}" 2>&1 | normalizar) || true
    casos=$((casos + 1))
    if [ "$esperado" != "$obtenido" ]; then
      falla "quenfor-cli $2"
      diff <(printf '%s\n' "$esperado") <(printf '%s\n' "$obtenido") >&2 || true
    fi
  }
  dentro=0
  orden=""
  esperado=""
  while IFS= read -r linea || [ -n "$linea" ]; do
    if [[ $linea == '```'* ]]; then
      [ -n "$orden" ] && comprobar "$esperado" "$orden"
      orden=""
      dentro=$((1 - dentro))
      continue
    fi
    [ $dentro -eq 1 ] || continue
    if [[ $linea == '$ quenfor-cli '* ]]; then
      [ -n "$orden" ] && comprobar "$esperado" "$orden"
      orden=${linea#\$ quenfor-cli }
      esperado=""
    elif [ -n "$orden" ]; then
      esperado+="$linea"$'\n'
    fi
  done <"$readme"
  [ $casos -gt 0 ] || falla "README.md has no quenfor-cli listings"
  # Every small example is shown at work; the 100-state ones are too big to list.
  for f in "${ficheros[@]}"; do
    nombre=$(basename "$f")
    [[ $nombre == *100.pcm ]] && continue
    grep -q "^\$ quenfor-cli .*[[:blank:]]$nombre " "$readme" || falla "README.md shows no listing for $nombre"
  done
  echo "$casos listings checked"
  ;;

generador)
  # The committed files must be what the generator writes: a change to one
  # without the other would make the benchmarks measure something else.
  generador=$3
  command -v python3 >/dev/null || { echo "python3 is missing: generator not checked"; exit 77; }
  tmp=$(mktemp -d "${TMPDIR:-/tmp}/quenfor-ejemplos.XXXXXX")
  trap 'rm -rf "$tmp"' EXIT
  python3 "$generador" "$tmp"
  generados=("$tmp"/*.pcm)
  [ ${#generados[@]} -gt 0 ] || falla "the generator wrote nothing"
  for g in "${generados[@]}"; do
    nombre=$(basename "$g")
    cmp -s "$g" "$ejemplos/$nombre" || falla "examples/$nombre differs from what scripts/generate-examples.py writes"
  done
  ;;

*)
  echo "usage: $0 formato|validas|informes|generador EXAMPLES [QUENFOR_CLI|GENERATOR]" >&2
  exit 2
  ;;
esac

[ $fallos -eq 0 ] || { echo "$fallos failures" >&2; exit 1; }
