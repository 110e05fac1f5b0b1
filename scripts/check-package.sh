#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Quenfor developers
#
# Builds the Debian package from a configured and built folder and checks it
# without installing it: its file list, its dependencies against the
# installed packages, quenfor-cli from the package on an example, the desktop
# entry, and the .pcm file type as a desktop would see it after installation
# (in a scratch XDG data folder).
#
#   bash scripts/check-package.sh [BUILD_FOLDER]     (default: build)
#
# Exits 77 when the Debian tools are missing, so CTest can report a skip.
set -euo pipefail

raiz=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$raiz/build}" && pwd)

fail() { echo "check-package: FAILED: $*" >&2; exit 1; }
ok() { echo "check-package: ok: $*"; }

for herramienta in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate update-mime-database update-desktop-database; do
  command -v "$herramienta" >/dev/null || { echo "check-package: $herramienta is missing (scripts/setup.sh installs it)"; exit 77; }
done
[ -f "$build/CPackConfig.cmake" ] || fail "$build has no CPackConfig.cmake: configure it with cmake first"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/quenfor-paquete.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# ---- Build ------------------------------------------------------------------
# The package goes to the scratch folder, so the build folder only gains
# CPack's own bookkeeping.
(cd "$build" && cpack -G DEB -B "$tmp/deb" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log" >&2; fail "cpack -G DEB"; }
shopt -s nullglob
debs=("$tmp"/deb/quenfor_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one quenfor_*.deb, found ${#debs[@]}"
deb=${debs[0]}
ok "built $(basename "$deb")"

# ---- Control fields -----------------------------------------------------------
[ "$(dpkg-deb -f "$deb" Package)" = quenfor ] || fail "package name is not quenfor"
depends=$(dpkg-deb -f "$deb" Depends)
nombres=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 qt6-translations-l10n libqt6svg6; do
  grep -Fxq "$lib" <<<"$nombres" || fail "Depends lacks $lib: $depends"
done
# Each dependency must be met by what is installed here, the same Debian
# release the package is built for; nothing is installed or locked.
IFS=',' read -ra partes <<<"$depends"
for parte in "${partes[@]}"; do
  parte=$(sed 's/^ *//; s/ *$//' <<<"$parte")
  nombre=${parte%% *}
  instalada=$(dpkg-query -W -f='${Version}' "$nombre" 2>/dev/null) || fail "dependency $nombre is not an installed package"
  if [[ $parte =~ \((\>=|\<=|=|\>\>|\<\<)\ ([^\)]+)\) ]]; then
    case ${BASH_REMATCH[1]} in '>=') op=ge ;; '<=') op=le ;; '=') op=eq ;; '>>') op=gt ;; '<<') op=lt ;; esac
    dpkg --compare-versions "$instalada" "$op" "${BASH_REMATCH[2]}" \
      || fail "dependency $parte is not met by the installed $nombre $instalada"
  fi
done
ok "Depends: $depends"

# ---- File list ---------------------------------------------------------------
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$tmp/lista"
esperados=(
  /usr/bin/quenfor
  /usr/bin/quenfor-cli
  /usr/bin/quenfor-cli-figuras
  /usr/share/applications/quenfor.desktop
  /usr/share/mime/packages/quenfor.xml
  /usr/share/icons/hicolor/scalable/apps/quenfor.svg
  /usr/share/doc/quenfor/copyright
  /usr/share/doc/quenfor/README.md
  /usr/share/doc/quenfor/examples/README.md
  /usr/share/doc/quenfor/examples/tiempo.pcm
  /usr/share/doc/quenfor/examples/calificaciones.csv
  /usr/share/doc/quenfor/examples/calificaciones.pcm
)
for f in "${esperados[@]}"; do
  grep -qx "$f" "$tmp/lista" || fail "the package lacks $f"
done
# Nothing else in bin/ (test or benchmark programs) and nothing outside
# /usr/bin and /usr/share (no /usr/local, no headers or static libraries).
extra=$(grep -v '/$' "$tmp/lista" | grep -vxE '/usr/bin/quenfor(-cli(-figuras)?)?|/usr/share/(applications|mime/packages|icons/hicolor|doc/quenfor)/.*' || true)
[ -z "$extra" ] || fail "unexpected files in the package: $extra"
ok "file list ($(grep -vc '/$' "$tmp/lista") files)"

# ---- The package's programs ------------------------------------------------------
dpkg-deb -x "$deb" "$tmp/raiz"
for programa in quenfor quenfor-cli quenfor-cli-figuras; do
  faltan=$(ldd "$tmp/raiz/usr/bin/$programa" | grep 'not found' || true)
  [ -z "$faltan" ] || fail "$programa needs libraries that are not installed: $faltan"
done
informe=$("$tmp/raiz/usr/bin/quenfor-cli" --separator . "$tmp/raiz/usr/share/doc/quenfor/examples/tiempo.pcm" classify steady) \
  || fail "quenfor-cli from the package failed on examples/tiempo.pcm"
grep -qx 'Cadena de Markov irreductible' <<<"$informe" && grep -qx 'p1 = 0.75' <<<"$informe" \
  || fail "quenfor-cli from the package gave an unexpected report: $informe"
ok "quenfor-cli from the package solves tiempo.pcm"

# ---- Desktop entry ---------------------------------------------------------------
escritorio=$tmp/raiz/usr/share/applications/quenfor.desktop
desktop-file-validate "$escritorio" >"$tmp/validate.log" 2>&1 || { cat "$tmp/validate.log" >&2; fail "desktop-file-validate"; }
grep -v ': hint: ' "$tmp/validate.log" >&2 || true
clave() { sed -n "s/^$1=//p" "$escritorio"; }
[ "$(clave Exec)" = 'quenfor %f' ] || fail "Exec is not 'quenfor %f'"
[ -f "$tmp/raiz/usr/share/icons/hicolor/scalable/apps/$(clave Icon).svg" ] || fail "Icon=$(clave Icon) has no icon file"
grep -q 'application/x-quenfor-pcm;' <<<"$(clave MimeType)" || fail "MimeType lacks application/x-quenfor-pcm"
ok "desktop entry"

# ---- The .pcm type after installation ----------------------------------------------
# The same databases that the Debian packages' triggers rebuild, made here
# in a scratch data folder from the package's files.
datos=$tmp/xdg/share
mkdir -p "$datos"
cp -r "$tmp/raiz/usr/share/mime" "$tmp/raiz/usr/share/applications" "$datos/"
update-mime-database "$datos/mime" >/dev/null 2>&1 || fail "update-mime-database rejects data/quenfor.xml"
grep -qx '50:application/x-quenfor-pcm:\*\.pcm' "$datos/mime/globs2" || fail "*.pcm is not mapped to application/x-quenfor-pcm"
grep -q '<comment>Problema de Cadena de Markov</comment>' "$datos/mime/application/x-quenfor-pcm.xml" \
  || fail "the type's comment is not 'Problema de Cadena de Markov'"
update-desktop-database "$datos/applications" || fail "update-desktop-database"
grep -qx 'application/x-quenfor-pcm=quenfor.desktop;' "$datos/applications/mimeinfo.cache" \
  || fail "application/x-quenfor-pcm is not associated with quenfor.desktop"
ok "*.pcm is application/x-quenfor-pcm, opened by quenfor.desktop"

if command -v xdg-mime >/dev/null && command -v mimetype >/dev/null; then
  # A desktop-neutral session that sees only the scratch folder and the
  # system's own data.
  xdg() {
    env -i PATH="$PATH" HOME="$tmp/home" XDG_DATA_HOME="$datos" XDG_DATA_DIRS=/usr/share \
      XDG_CONFIG_HOME="$tmp/home/.config" xdg-mime "$@"
  }
  mkdir -p "$tmp/home/.config"
  cp "$tmp/raiz/usr/share/doc/quenfor/examples/tiempo.pcm" "$tmp/problema.pcm"
  tipo=$(xdg query filetype "$tmp/problema.pcm")
  [ "$tipo" = application/x-quenfor-pcm ] || fail "xdg-mime query filetype gives '$tipo'"
  programa=$(xdg query default application/x-quenfor-pcm)
  [ "$programa" = quenfor.desktop ] || fail "xdg-mime query default gives '$programa'"
  ok "xdg-mime: filetype $tipo, default $programa"
else
  echo "check-package: xdg-mime or mimetype missing: the xdg-mime queries were not run"
fi

echo "check-package: all checks passed for $(basename "$deb")"
