#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs 九九をおぼえよう！ for the current user, without root: the program
# folder under ~/.local/share/kuku99 (with the report program kuku99-report),
# two menu entries ("九九をおぼえよう！" and "九九のきろく"), the icon and the
# AppStream metadata. `scripts/install.sh --uninstall` removes all of it again
# (RecLog.txt in the program folder included). The child's answer history is
# not in the program folder but in ~/.local/share/Rimpo/kuku99, and stays.
set -euo pipefail
cd "$(dirname "$0")/.."

id=jp.rimpo.kuku99
data=${XDG_DATA_HOME:-$HOME/.local/share}
folder=$data/kuku99
entry=$data/applications/$id.desktop
report=$data/applications/$id.report.desktop
icon=$data/icons/hicolor/scalable/apps/$id.svg
meta=$data/metainfo/$id.metainfo.xml

if [[ ${1:-} == --uninstall ]]; then
  rm -rf -- "$folder"
  rm -f -- "$entry" "$report" "$icon" "$meta"
  # The menu's cache of the entries is brought up to date, and goes when our
  # entries were all that folder held.
  apps=$(dirname "$entry")
  if [[ -d $apps ]]; then
    if [[ -z $(find "$apps" -mindepth 1 ! -name mimeinfo.cache -print -quit) ]]; then
      rm -f -- "$apps/mimeinfo.cache"
    elif command -v update-desktop-database >/dev/null; then
      update-desktop-database -q "$apps" 2>/dev/null || true
    fi
  fi
  # Folders made for these files go too, when nothing else is in them.
  for d in "$(dirname "$entry")" "$(dirname "$icon")" "$(dirname "$meta")"; do
    while [[ $d == "$HOME"/* && -d $d ]] && rmdir -- "$d" 2>/dev/null; do d=$(dirname "$d"); done
  done
  echo "install: removed $folder and the menu entries (the answer history in $data/Rimpo/kuku99 is kept)"
  exit 0
fi

# KUKU_BUILD: an existing build folder to install from (the tests use it).
if [[ -n ${KUKU_BUILD:-} ]]; then
  build=$KUKU_BUILD
else
  scripts/setup.sh
  build=build
fi
cmake --install "$build" --prefix "$folder" >/dev/null
mkdir -p "$(dirname "$entry")" "$(dirname "$icon")" "$(dirname "$meta")"
cp assets/icon.svg "$icon"
cp packaging/$id.metainfo.xml "$meta"
# Path= is the program folder, where the program finds its sounds and writes RecLog.txt.
# StartupNotify: the launcher hands the program an activation token, with which
# a second start brings the running window forward (on Wayland it can come
# forward with one only). StartupWMClass is the windows' class on X11; on
# Wayland their app id is the entry's own name. By them the dock shows the
# entry's icon and name for the windows.
cat >"$entry" <<DESKTOP
[Desktop Entry]
Type=Application
Name=九九をおぼえよう！
Name[ja]=九九をおぼえよう！
Comment=Learn the multiplication table
Comment[ja]=かけ算の九九をおぼえよう
Exec="$folder/kuku99"
Path=$folder
Icon=$id
Terminal=false
Categories=Education;
StartupNotify=true
StartupWMClass=kuku99
DESKTOP
# The report for the family; it needs no folder of its own.
cat >"$report" <<DESKTOP
[Desktop Entry]
Type=Application
Name=九九のきろく
Name[ja]=九九のきろく
Comment=The child's answers: which facts are known, and how quickly
Comment[ja]=九九の答えのきろく（おぼえた九九、にがてな九九、答えるまでの時間）
Exec="$folder/kuku99-report"
Icon=$id
Terminal=false
Categories=Education;
StartupNotify=true
StartupWMClass=kuku99-report
DESKTOP
command -v update-desktop-database >/dev/null && update-desktop-database -q "$data/applications" 2>/dev/null || true
echo "install: program folder $folder; menu entries $entry and $report"
